#include "processor/stores/message_header.h"

#include <algorithm>
#include <cstring>

#include "common/fields.h"
#include "processor/stores/mbf_field.h"

namespace velt {

MessageHeader DecodeMessageHeader(
    std::span<const uint8_t, kBaseRecordSize> rec) {
  MessageHeader h;
  DecodeMessageHeader(rec, h);
  return h;
}

void DecodeMessageHeader(std::span<const uint8_t, kBaseRecordSize> rec,
                         MessageHeader& h) {
  h.Status = static_cast<char>(rec[0]);
  h.MsgNumber = GetMbfField(rec, 1);
  h.RefNumber = GetMbfField(rec, 5);
  h.RecordCount = rec[9];
  common::AssignField<10, 8>(h.Date, rec);
  common::AssignField<18, 5>(h.Time, rec);
  common::AssignField<23, 25>(h.ToField, rec);
  std::memcpy(h.ReplyInfo.data(), rec.data() + 48, h.ReplyInfo.size());
  common::AssignField<58, 25>(h.FromField, rec);
  common::AssignField<83, 25>(h.Subject, rec);
  common::AssignField<108, 12>(h.Password, rec);
  h.ActiveFlag = rec[120];
  h.EchoFlag = static_cast<char>(rec[121]);
  std::memcpy(h.Reserved122.data(), rec.data() + 122, h.Reserved122.size());
  h.OriginMarker = static_cast<char>(rec[127]);
}

bool EncodeMessageHeader(const MessageHeader& h,
                         std::span<uint8_t, kBaseRecordSize> rec) {
  rec[0] = static_cast<uint8_t>(h.Status);
  if (!PutMbfField(rec, 1, h.MsgNumber) || !PutMbfField(rec, 5, h.RefNumber))
    return false;
  rec[9] = h.RecordCount;
  common::PutField(rec, 10, 8, h.Date);
  common::PutField(rec, 18, 5, h.Time);
  common::PutField(rec, 23, 25, h.ToField);
  std::copy(h.ReplyInfo.begin(), h.ReplyInfo.end(), rec.begin() + 48);
  common::PutField(rec, 58, 25, h.FromField);
  common::PutField(rec, 83, 25, h.Subject);
  common::PutField(rec, 108, 12, h.Password);
  rec[120] = h.ActiveFlag;
  rec[121] = static_cast<uint8_t>(h.EchoFlag);
  std::copy(h.Reserved122.begin(), h.Reserved122.end(), rec.begin() + 122);
  rec[127] = static_cast<uint8_t>(h.OriginMarker);
  return true;
}

}  // namespace velt
