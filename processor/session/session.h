// The services the run sequence shares with the export scan and the import
// (MessageTick, the status panel, the node status file, the conference
// logs), with the pieces of the run they work on. The run room makes one
// Session for the run and hands it to the drivers by reference, so that no
// driver reaches into the run room.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "processor/logs/run_counters.h"
#include "processor/logs/status_panel.h"
#include "processor/logs/unmapped_report.h"
#include "processor/session/node_status.h"
#include "processor/session/session_logs.h"

namespace velt {

struct Core;
class HostFiles;
struct Configuration;
class MessageBaseWriter;

struct Session {
  Session(Core& c, HostFiles& f, Configuration& cfg, MessageBaseWriter& w);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Core& core;
  // The conference table, pointer file, caller log and lifetime counter.
  HostFiles& files;
  // The settings (speedMode and nodeNum change during the run), the
  // conference maps and the name lists.
  Configuration& config;
  // The message base appends, kept open between messages.
  MessageBaseWriter& baseWriter;

  std::string cmdWord;  // "EXPORT" or "IMPORT"
  std::string hostId;

  RunCounters counters;
  StatusPanel panel;
  // The mode the speed indicator shows; 0 while it shows none.
  int16_t shownSpeedMode = 0;
  NodeStatusFile node;
  ConferenceLogs logs;
  // The host conferences the run's imports met that no CONVERT= maps.
  UnmappedConferences unmapped;
};

// "VELT 1.09U": the name this program writes into the node status file.
std::string ProgramTitle();

// Redraws the status panel from the run's counters, with the origin text
// of the conference the panel is at. Leaves the scrolling window on the
// message area.
void ShowStatusPanel(Session& s);

// The panel between phases (loop position 0), showing `statusText` once.
void ShowPhase(Session& s, std::string_view statusText);

// LogConferenceOperations for the run, dated now: the conference's lines in
// the weekday log, the all-message log and REP.LOG, its counts added to
// confImported / confExported / confOriginated.
void LogConference(Session& s, int conf, std::string_view name, int32_t count,
                   int32_t originated);

}  // namespace velt
