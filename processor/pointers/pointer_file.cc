#include "processor/pointers/pointer_file.h"

#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

PointerRecord ReadPointerRecord(Run& run, int conf) {
  PointerRecordBytes rec;
  rec.fill(' ');
  run.pointerFile->ReadRecord(conf + 1, rec);
  return DecodePointerRecord(rec);
}

void WritePointerRecord(Run& run, int conf, const PointerRecord& record) {
  PointerRecordBytes rec = EncodePointerRecord(record);
  run.pointerFile->WriteRecord(conf + 1, rec);
}

}  // namespace velt
