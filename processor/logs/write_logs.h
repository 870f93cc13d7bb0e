// The log step that ends every run which got as far as handling mail, and
// the screen pieces it shows. Its file work is done by the run layer from
// the builders below, in this order:
//
//  1. ShowLogStep(..., "Write Logs...", blankName = true); node status
//     "<progName> <version>", "U", "Writing Logs...".
//  2. Close every open file except the conference table, the pointer file,
//     the caller log and the node status file; this closes the
//     all-message log.
//  3. Open the run log (logName in the configuration file's directory) as
//     70-byte records, shared, read and write, created when absent; when
//     its length is 0 write RunLogHeader() from offset 0 (records 1 to 4).
//     Close it.
//  4. When RunLogLine() is not empty, append it to the run log.
//  5. Node status "<progName> <version>", "U", "Operations REPORT".
//  6. Create reportFile anew and write ConferenceReport() into it, with a
//     ReportRow for each conference 0 .. confCount - 1 whose confMap entry
//     is 0 or more, in ascending order (Name from the conference table, the
//     counts from its pointer record).
//  7. When the caller log is open, append CallerLogClosingEntries() in
//     order (indented or full width as each says), the minutes from
//     MinutesUsed(seconds since midnight now, runStartTime).
//  8. Node status with three empty texts; close all files.
//  9. ShowLogStep(..., "Completed!", blankName = false).
// 10. ShowDoneLine().
// 11. End the program with exit code 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "processor/core/console.h"
#include "processor/logs/caller_log_closing.h"
#include "processor/logs/conference_report.h"
#include "processor/logs/run_counters.h"
#include "processor/logs/run_log.h"
#include "processor/logs/status_panel.h"

namespace velt {

// Puts the panel between phases (conference 0, host conference 0), blanks
// its conference name when asked, and shows `statusText` on it.
// `originText` is that of conference 0 (PanelOriginText with loopConf 0).
void ShowLogStep(Console& console, StatusPanel& panel,
                 const RunCounters& counters, int32_t lifetimeCount,
                 std::string_view originText, int screenRows,
                 std::string_view statusText, bool blankName);

// The run's last screen line, in yellow below the last row:
// "<exeName> <cmdWord> <hostId> done.".
void ShowDoneLine(Console& console, int screenRows, std::string_view exeName,
                  std::string_view cmdWord, std::string_view hostId);

}  // namespace velt
