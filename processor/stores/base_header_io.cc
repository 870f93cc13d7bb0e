/*
 * Moves the header record between the file and its decoded form, with a locked read-change-write
 * for callers that alter it.
 */
#include "processor/stores/base_header_io.h"

#include "processor/core/core.h"
#include "processor/core/shared_file.h"

namespace velt {

// A short read returns before decoding and leaves *header as it was.
bool ReadBaseHeader(SharedFile& base, MessageBaseHeader* header) {
  BaseRecordBytes rec{};
  if (base.ReadRecord(1, rec) != rec.size()) return false;
  *header = DecodeMessageBaseHeader(rec);
  return true;
}

void WriteBaseHeader(Core& core, SharedFile& base,
                     const MessageBaseHeader& header) {
  BaseRecordBytes rec{};
  if (!EncodeMessageBaseHeader(header, rec))
    core.trap.Fail(platform::kOverflow);
  base.WriteRecord(1, rec);
}

// Offset 0 and one record length cover the same bytes as record 1, which the read and write use.
void LockHeader(SharedFile& base) { base.Lock(0, kBaseRecordSize); }

void UnlockHeader(SharedFile& base) { base.Unlock(0, kBaseRecordSize); }

bool UpdateBaseHeader(Core& core, SharedFile& base,
                      const std::function<void(MessageBaseHeader&)>& change) {
  LockHeader(base);
  MessageBaseHeader header;
  bool whole;
  do {
    core.trap.lockRetried = 0;
    whole = ReadBaseHeader(base, &header);
  } while (whole && core.trap.lockRetried != 0);
  // The unlock below is shared, so a base that is too short gives up the range too.
  if (whole) {
    change(header);
    WriteBaseHeader(core, base, header);
  }
  UnlockHeader(base);
  return whole;
}

}  // namespace velt
