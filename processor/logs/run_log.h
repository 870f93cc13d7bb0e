// The run log (VELT.LOG by default): four header records when the file is
// new, then one line per run that handled messages.
//
//   record  text (68 characters, blank-padded, then CR LF)
//   ------  -----------------------------------------------------------
//        1  "    " exeName " " version " LOG:"
//        2  68 x byte 196
//        3  the column titles
//        4  68 x byte 196
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "processor/logs/run_counters.h"

namespace velt {

inline constexpr size_t kRunLogRecordSize = 70;
inline constexpr size_t kRunLogTextWidth = 68;
inline constexpr int kRunLogHeaderRecords = 4;

// Records 1 to 4, 280 bytes, for a run log of length 0.
std::string RunLogHeader(std::string_view exeName, std::string_view version);

// The line appended for this run, CR LF included; empty when the run
// handled no message (no line is written then).
std::string RunLogLine(const platform::DateTime& now, std::string_view hostId,
                       std::string_view netTagChar, std::string_view cmdWord,
                       const RunCounters& counters);

}  // namespace velt
