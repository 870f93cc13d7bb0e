// The board's caller log: fixed 64-byte records, 62 characters of text and
// CR LF. This program appends its entries after the last record it wrote.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct Core;
class HostFiles;

inline constexpr size_t kCallerLogRecordSize = 64;
inline constexpr size_t kCallerLogTextWidth = 62;

enum class CallerLogForm {
  kFullWidth,  // 62 characters from column 1
  kIndented,   // columns 1-6 blank, up to 56 characters from column 7
};

// The caller log's file name: the setting, with the node number appended
// when it is above 0 (C:\PCB\CALLER on node 2 is C:\PCB\CALLER2).
std::string CallerLogName(std::string_view setting, int nodeNum);

// Opens the caller log `setting` names (CallerLogName) for the run,
// created when absent, and writes a separator of 62 "*" unless the last
// whole record already begins with "*". Nothing happens when no caller log
// is configured (an empty setting).
void OpenCallerLog(Core& core, HostFiles& files, std::string_view setting,
                   int nodeNum);

// Writes one record after the last one written in this run.
void AppendCallerLogEntry(HostFiles& files, std::string_view text,
                          CallerLogForm form);

}  // namespace velt
