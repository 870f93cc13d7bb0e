#include "processor/pointers/caller_log.h"

#include <array>

#include "common/fields.h"
#include "processor/console/colours.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

constexpr size_t kIndent = 6;

void WriteRecord(Run& run, const std::string& text) {
  std::string rec = common::PadRight(text, kCallerLogTextWidth) + "\r\n";
  run.callerLog->WriteAt(
      static_cast<uint64_t>(run.callerLogRecords) * kCallerLogRecordSize, rec);
  ++run.callerLogRecords;
}

}  // namespace

std::string CallerLogName(std::string_view setting, int nodeNum) {
  std::string name(setting);
  if (nodeNum > 0) name += std::to_string(nodeNum);
  return name;
}

void OpenCallerLog(Run& run) {
  if (run.settings.callerLogPath.empty()) return;
  std::string name =
      CallerLogName(run.settings.callerLogPath, run.settings.nodeNum);
  run.console.Color(kLightGreen);
  run.console.Print("Opening CALLERS Log File");
  run.console.Column(45);
  run.console.PrintLine("[" + name + "]");
  run.callerLog =
      SharedFile::Open(run, name, platform::Access::kReadWrite, true);
  if (!run.callerLog) return;
  run.callerLogRecords =
      static_cast<int64_t>(run.callerLog->Length() / kCallerLogRecordSize);
  std::array<uint8_t, 1> first{};
  if (run.callerLogRecords > 0)
    run.callerLog->ReadAt(
        static_cast<uint64_t>(run.callerLogRecords - 1) * kCallerLogRecordSize,
        first);
  // The separator parts the entries of successive runs.
  if (run.callerLogRecords == 0 || first[0] != '*')
    WriteRecord(run, std::string(kCallerLogTextWidth, '*'));
}

void AppendCallerLogEntry(Run& run, std::string_view text, CallerLogForm form) {
  if (!run.callerLog) return;
  if (form == CallerLogForm::kIndented)
    WriteRecord(run, std::string(kIndent, ' ') +
                         common::PadRight(text, kCallerLogTextWidth - kIndent));
  else
    WriteRecord(run, std::string(text));
}

}  // namespace velt
