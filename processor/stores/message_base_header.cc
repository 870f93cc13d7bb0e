/*
 * Converts record 1 of a message base between its 128 bytes and MessageBaseHeader. Both directions
 * use the same offsets, so a layout change has to be made in both. The reserved bytes are copied
 * raw, which lets a decode and encode give them back unchanged.
 */
#include "processor/stores/message_base_header.h"

#include <algorithm>

#include "common/fields.h"
#include "processor/stores/mbf_field.h"

namespace velt {

MessageBaseHeader DecodeMessageBaseHeader(
    std::span<const uint8_t, kBaseRecordSize> rec) {
  MessageBaseHeader h;
  h.HighestMsg = GetMbfField(rec, 0);
  h.LowestMsg = GetMbfField(rec, 4);
  h.ActiveMsgs = GetMbfField(rec, 8);
  std::copy_n(rec.begin() + 12, 4, h.Reserved12.begin());
  h.LockField = common::GetField(rec, 16, 6);
  std::copy_n(rec.begin() + 22, h.Reserved22.size(), h.Reserved22.begin());
  return h;
}

bool EncodeMessageBaseHeader(const MessageBaseHeader& h,
                             std::span<uint8_t, kBaseRecordSize> rec) {
  // The numbers are written in turn, so when LowestMsg is refused the bytes of HighestMsg have
  // already changed.
  if (!PutMbfField(rec, 0, h.HighestMsg) || !PutMbfField(rec, 4, h.LowestMsg) ||
      !PutMbfField(rec, 8, h.ActiveMsgs))
    return false;
  std::copy(h.Reserved12.begin(), h.Reserved12.end(), rec.begin() + 12);
  // A shorter lock text still has to fill all six bytes, hence the field width.
  common::PutField(rec, 16, 6, h.LockField);
  std::copy(h.Reserved22.begin(), h.Reserved22.end(), rec.begin() + 22);
  return true;
}

}  // namespace velt
