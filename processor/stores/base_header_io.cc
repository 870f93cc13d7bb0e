#include "processor/stores/base_header_io.h"

#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"
#include "processor/stores/mbf_field.h"

namespace velt {

bool ReadBaseHeader(SharedFile& base, MessageBaseHeader* header) {
  BaseRecordBytes rec{};
  if (base.ReadRecord(1, rec) != rec.size()) return false;
  *header = DecodeMessageBaseHeader(rec);
  return true;
}

void WriteBaseHeader(Run& run, SharedFile& base,
                     const MessageBaseHeader& header) {
  BaseRecordBytes rec{};
  if (!EncodeMessageBaseHeader(header, rec)) TrapOverflow(run);
  base.WriteRecord(1, rec);
}

void LockHeader(SharedFile& base) { base.Lock(0, kBaseRecordSize); }

void UnlockHeader(SharedFile& base) { base.Unlock(0, kBaseRecordSize); }

bool UpdateBaseHeader(Run& run, SharedFile& base,
                      const std::function<void(MessageBaseHeader&)>& change) {
  LockHeader(base);
  MessageBaseHeader header;
  bool whole;
  do {
    run.lockRetried = 0;
    whole = ReadBaseHeader(base, &header);
  } while (whole && run.lockRetried != 0);
  if (whole) {
    change(header);
    WriteBaseHeader(run, base, header);
  }
  UnlockHeader(base);
  return whole;
}

}  // namespace velt
