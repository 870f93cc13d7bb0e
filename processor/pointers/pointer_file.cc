/*
 * Moves one conference's record between the pointer file and its decoded form; files.pointerFile
 * must already be open.
 */
#include "processor/pointers/pointer_file.h"

#include "processor/core/shared_file.h"
#include "processor/pointers/host_files.h"

namespace velt {

PointerRecord ReadPointerRecord(HostFiles& files, int conf) {
  PointerRecordBytes rec;
  // Bytes the read does not fill stay blank and decode as such.
  rec.fill(' ');
  files.pointerFile->ReadRecord(conf + 1, rec);
  return DecodePointerRecord(rec);
}

void WritePointerRecord(HostFiles& files, int conf,
                        const PointerRecord& record) {
  PointerRecordBytes rec = EncodePointerRecord(record);
  files.pointerFile->WriteRecord(conf + 1, rec);
}

}  // namespace velt
