// The operations logs of a finished conference: the weekday log
// ("VERBOSE." + day name), a line in the all-message log, and the
// per-packet log REP.LOG that travels to the host in the reply packet.
// Each log's header is written once per run, however many packets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "processor/logs/log_files.h"
#include "processor/logs/run_counters.h"

namespace velt {

// What the logs' lines are made of, fixed for the run.
struct OpsLogSettings {
  std::string hostId;
  std::string cmdWord;          // "EXPORT" or "IMPORT"
  int dailyLog = 1;             // 1: weekday and all-message lines wanted
  std::string dayName = "UNK";  // today's weekday, once known
  std::string workDir;          // ends in a separator
  std::string localOrigin;      // tag line 0 of our tag lines
  std::string hostOrigin;       // tag line 0 of the host's tag lines
};

// Which headers this run has written: 0 none, 1 the weekday log's, 2 also
// REP.LOG's. Lives for the whole program run.
using OpsLogState = int;

// The files, in the current directory and the work directory.
std::string WeekdayLogName(std::string_view dayName);
std::string PacketLogName(std::string_view workDir);

// Lines as written, each ending in CR LF; `now` gives the header's date
// and time.
std::string WeekdayLogHeader(const platform::DateTime& now);
std::string WeekdayLogLine(const OpsLogSettings& s, std::string_view name,
                           int32_t count, int conf);
std::string AllMessageLogLine(const OpsLogSettings& s, std::string_view name,
                              int32_t count);
std::string PacketLogHeader(const OpsLogSettings& s,
                            const platform::DateTime& now);
std::string PacketLogLine(std::string_view name, int32_t count);

// Logs conference `conf` (its Name, the count handled this run and the
// count given our origin, 0 for imports), adding the counts to the
// conference's confImported / confExported / confOriginated. A negative
// conference is ignored. `allMessageLog` is null when none is open.
void LogConferenceOperations(const OpsLogSettings& s,
                             const platform::DateTime& now, int conf,
                             std::string_view name, int32_t count,
                             int32_t originated, RunCounters& counters,
                             OpsLogState& state, LogFiles& files,
                             OpenLog* allMessageLog);

}  // namespace velt
