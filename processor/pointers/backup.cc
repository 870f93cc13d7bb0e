#include "processor/pointers/backup.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/pointer_record.h"

namespace velt {

void BackupPointerFile(Core& core, HostFiles& files) {
  core.trap.activityText = "Backup .PTR";
  std::string name = BackupFileName(files.pointerFileName);
  // Deleted whatever it is, a link itself too, so that the copy is a new
  // file and never written where a link points.
  DeleteFile(core, name);
  core.console.Color(kYellow);
  core.console.Print("Backup: " + name + "...");
  // Whole records only; a torn last record is not copied.
  uint64_t length =
      files.pointerFile->Length() / kPointerRecordSize * kPointerRecordSize;
  std::string records(length, ' ');
  size_t got = files.pointerFile->ReadAt(
      0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(records.data()),
                            records.size()));
  records.resize(got);
  auto backup = SharedFile::Create(core, name);
  if (backup) backup->WriteAt(0, records);
  core.console.Print("  Done!");
  core.trap.activityText.clear();
}

}  // namespace velt
