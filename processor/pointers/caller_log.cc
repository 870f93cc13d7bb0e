/*
 * Keeps the caller log as an array of equal records addressed by number. OpenCallerLog sets the
 * handle and the record count in HostFiles, and WriteRecord turns that count into a byte offset
 * and advances it. Entries must therefore follow the opening; without a handle they are dropped.
 */
#include "processor/pointers/caller_log.h"

#include <array>

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/host_files.h"

namespace velt {

namespace {

constexpr size_t kIndent = 6;

void WriteRecord(HostFiles& files, const std::string& text) {
  // PadRight fills or cuts to 62 characters, so with CR LF the record is 64 bytes for a text of
  // any length.
  std::string rec = common::PadRight(text, kCallerLogTextWidth) + "\r\n";
  files.callerLog->WriteAt(
      static_cast<uint64_t>(files.callerLogRecords) * kCallerLogRecordSize,
      rec);
  // Counting after the write makes the next record follow this one: with 3 records the write went
  // to byte 192, the next goes to 256.
  ++files.callerLogRecords;
}

}  // namespace

std::string CallerLogName(std::string_view setting, int nodeNum) {
  std::string name(setting);
  if (nodeNum > 0) name += std::to_string(nodeNum);
  return name;
}

void OpenCallerLog(Core& core, HostFiles& files, std::string_view setting,
                   int nodeNum) {
  if (setting.empty()) return;
  std::string name = CallerLogName(setting, nodeNum);
  core.console.Color(kLightGreen);
  core.console.Print("Opening CALLERS Log File");
  core.console.ShowInfoLine(name);
  files.callerLog =
      SharedFile::Open(core, name, platform::Access::kReadWrite, true);
  if (!files.callerLog) return;
  // Integer division drops a torn tail: 136 bytes count as 2 records, and the next write starts at
  // byte 128.
  files.callerLogRecords =
      static_cast<int64_t>(files.callerLog->Length() / kCallerLogRecordSize);
  std::array<uint8_t, 1> first{};
  // With no records, the index -1 would become a huge unsigned offset.
  if (files.callerLogRecords > 0)
    files.callerLog->ReadAt(static_cast<uint64_t>(files.callerLogRecords - 1) *
                                kCallerLogRecordSize,
                            first);
  // The separator parts the entries of successive runs.
  if (files.callerLogRecords == 0 || first[0] != '*')
    WriteRecord(files, std::string(kCallerLogTextWidth, '*'));
}

void AppendCallerLogEntry(HostFiles& files, std::string_view text,
                          CallerLogForm form) {
  if (!files.callerLog) return;
  if (form == CallerLogForm::kIndented)
    WriteRecord(files,
                std::string(kIndent, ' ') +
                    common::PadRight(text, kCallerLogTextWidth - kIndent));
  else
    WriteRecord(files, std::string(text));
}

}  // namespace velt
