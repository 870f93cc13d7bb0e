// The two-line status panel in the box of rows 9 to 12 of the processing
// screen: the conference the run is at, its counts, and a short activity
// text that is shown once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "processor/core/console.h"
#include "processor/logs/run_counters.h"

namespace velt {

// The message area, where message lines scroll, runs from this row to
// screenRows - 1.
inline constexpr int kMessageAreaTop = 14;

struct StatusPanel {
  // No conference has this number, so the first refresh draws both rows.
  static constexpr int kNeverDrawn = -32768;

  int loopConf = 0;        // the conference the run is at; 0 between phases
  int hostConfShown = -1;  // the host conference shown on row 11; -1 none
  std::string statusText;  // shown by the next refresh, then cleared
  int lastPanelConf = kNeverDrawn;
  std::string confName;  // Name of the conference table record last read

  // Row 10 as last formatted and what it was formatted from: a refresh
  // with nothing changed (the panel is shown before a message and again
  // when it is counted) shows it again without formatting it anew.
  // The counts go up by one a message: their digits are then counted up
  // in place, and the row formatted anew only when a count gains a digit.
  struct ConfRow {
    int conf = kNeverDrawn;
    std::string name;
    std::array<int32_t, 3> counts{};    // conference, run, lifetime
    std::string text;                   // with the line end it is printed with
    size_t conferenceLength = 0;        // the part of `text` before the counts
    std::array<size_t, 3> countEnds{};  // where each count ends in `text`
  } confRow;
};

// Whether the next refresh draws row 11 (the conference changed since
// the last): only then is its origin text looked at.
inline bool HostRowDue(const StatusPanel& panel) {
  return panel.loopConf != panel.lastPanelConf;
}

// The origin text of row 11: the tag line that conference `loopConf` uses
// (its confTagIdx entry), from the host's tag lines on an import and from
// ours otherwise. Empty when the conference or the tag line is not there.
std::string_view PanelOriginText(bool importing,
                                 const std::array<std::string, 10>& localTags,
                                 const std::array<std::string, 10>& hostTags,
                                 const std::vector<int16_t>& confTagIdx,
                                 int loopConf);

// Redraws the panel: row 10 always, row 11 when HostRowDue (with
// `originText`), the status text once (then cleared). Leaves the scrolling
// window on the message area in light grey on black; the cursor stays on the
// panel, so message output must place itself.
void ShowStatusPanel(Console& console, StatusPanel& panel,
                     const RunCounters& counters, int32_t lifetimeCount,
                     std::string_view originText, int screenRows);

}  // namespace velt
