#include "processor/pointers/backup.h"

#include <string>

#include "processor/console/colours.h"
#include "processor/console/shared_file.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/pointer_record.h"
#include "processor/run/run_state.h"

namespace velt {

void BackupPointerFile(Run& run) {
  run.activityText = "Backup .PTR";
  std::string name = BackupFileName(run.pointerFileName);
  if (FileExists(run, name)) DeleteFile(run, name);
  run.console.Color(kYellow);
  run.console.Print("Backup: " + name + "...");
  // Whole records only; a torn last record is not copied.
  uint64_t length =
      run.pointerFile->Length() / kPointerRecordSize * kPointerRecordSize;
  std::string records(length, ' ');
  size_t got = run.pointerFile->ReadAt(
      0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(records.data()),
                            records.size()));
  records.resize(got);
  auto backup = SharedFile::Create(run, name);
  if (backup) backup->WriteAt(0, records);
  run.console.Print("  Done!");
  run.activityText.clear();
}

}  // namespace velt
