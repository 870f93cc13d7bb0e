#include "processor/logs/status_panel.h"

#include "common/template_format.h"
#include "processor/core/colours.h"

namespace velt {

namespace {

// Row 10 in two parts: the conference, which changes only with it, and
// the counts, which change with every message.
constexpr std::string_view kConfRowConference =
    "Conf##### \\         \\                     ";
// The counts part, "Processed: ##,### ##,### ##,###,###", one field at a
// time so that the end of each is known.
constexpr std::string_view kCountsLabel = "Processed: ";
constexpr std::string_view kCountFields[3] = {"##,###", "##,###", "##,###,###"};
constexpr std::string_view kHostRow =
    "Host##### \\                                                     "
    "            \\";

}  // namespace

std::string_view PanelOriginText(bool importing,
                                 const std::array<std::string, 10>& localTags,
                                 const std::array<std::string, 10>& hostTags,
                                 const std::vector<int16_t>& confTagIdx,
                                 int loopConf) {
  if (loopConf < 0 || static_cast<size_t>(loopConf) >= confTagIdx.size())
    return {};
  int tag = confTagIdx[static_cast<size_t>(loopConf)];
  if (tag < 0 || tag >= static_cast<int>(localTags.size())) return {};
  return importing ? hostTags[static_cast<size_t>(tag)]
                   : localTags[static_cast<size_t>(tag)];
}

namespace {

// Counts the whole number whose text ends at `end` of `text` up by one in
// place; false when it would gain a digit (or is not a plain count), which
// needs the field formatted anew.
bool CountUpInPlace(std::string& text, size_t end) {
  for (size_t i = end; i > 0; --i) {
    char& ch = text[i - 1];
    if (ch == ',') continue;
    if (ch < '0' || ch > '9') return false;
    if (ch != '9') {
      ++ch;
      return true;
    }
    ch = '0';
  }
  return false;
}

// Whether row 10's counts could be brought up to `counts` in place, and
// then brought. On false the row may be left half counted up: the caller
// formats its counts anew as a whole.
bool CountsUpInPlace(StatusPanel::ConfRow& row,
                     const std::array<int32_t, 3>& counts) {
  for (size_t i = 0; i < counts.size(); ++i) {
    const int32_t old = row.counts[i];
    if (counts[i] == old) continue;
    if (old < 0 || counts[i] != int64_t{old} + 1 ||
        !CountUpInPlace(row.text, row.countEnds[i]))
      return false;
    row.counts[i] = counts[i];
  }
  return true;
}

}  // namespace

void ShowStatusPanel(Console& console, StatusPanel& panel,
                     const RunCounters& counters, int32_t lifetimeCount,
                     std::string_view originText, int screenRows) {
  console.Colors(kBlack, kLightGrey);
  console.Window(1, screenRows);
  console.Locate(10, 3);
  StatusPanel::ConfRow& row = panel.confRow;
  bool conferenceChanged =
      row.conf != panel.loopConf || row.name != panel.confName;
  const std::array<int32_t, 3> counts = {counters.confMsgCount,
                                         counters.runTotal, lifetimeCount};
  if (conferenceChanged || !CountsUpInPlace(row, counts)) {
    // Shown for every message: the templates are read once.
    static const common::CompiledTemplate kConference(kConfRowConference);
    static const common::CompiledTemplate kFields[3] = {
        common::CompiledTemplate(kCountFields[0]),
        common::CompiledTemplate(kCountFields[1]),
        common::CompiledTemplate(kCountFields[2])};
    if (conferenceChanged) {
      row.conf = panel.loopConf;
      row.name = panel.confName;
      row.text.clear();
      kConference.AppendTo(
          row.text, {static_cast<double>(panel.loopConf), panel.confName});
      row.conferenceLength = row.text.size();
    }
    row.counts = counts;
    row.text.resize(row.conferenceLength);
    row.text += kCountsLabel;
    for (size_t i = 0; i < counts.size(); ++i) {
      if (i > 0) row.text += ' ';
      kFields[i].AppendTo(row.text, {static_cast<double>(counts[i])});
      row.countEnds[i] = row.text.size();
    }
    row.text += '\n';
  }
  console.Print(row.text);
  if (HostRowDue(panel)) {
    console.Locate(11, 3);
    console.Print(common::FormatTemplate(
        kHostRow,
        {static_cast<double>(panel.hostConfShown), std::string(originText)}));
  }
  if (!panel.statusText.empty()) {
    console.Colors(kBrightWhite + kBlink, kLightGrey);
    console.Locate(10, 26);
    console.Print(panel.statusText);
    panel.statusText.clear();
  }
  console.Window(kMessageAreaTop, screenRows - 1);
  panel.lastPanelConf = panel.loopConf;
  console.Colors(kLightGrey, kBlack);
}

}  // namespace velt
