/*
 * Converts message headers to and from their 128-byte record, in which each field has a fixed
 * offset and the two numbers are in MBF form. Decoding fills a header the caller may keep and
 * reuse; a full decode builds on DecodeReadFields and adds the remaining fields. Both encoders go
 * through EncodeFields, so an offset changed there must be changed in the decoders as well.
 */
#include "processor/stores/message_header.h"

#include <algorithm>
#include <cstring>

#include "common/byte_words.h"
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
  DecodeReadFields(rec, h);
  h.RefNumber = GetMbfField(rec, 5);
  std::memcpy(h.ReplyInfo.data(), rec.data() + 48, h.ReplyInfo.size());
  common::AssignField<108, 12>(h.Password, rec);
  std::memcpy(h.Reserved122.data(), rec.data() + 122, h.Reserved122.size());
}

// Leaves RefNumber, ReplyInfo, Password and Reserved122 untouched, so a reused header still holds
// the previous message's values in them.
void DecodeReadFields(std::span<const uint8_t, kBaseRecordSize> rec,
                      MessageHeader& h) {
  h.Status = static_cast<char>(rec[0]);
  h.MsgNumber = GetMbfField(rec, 1);
  h.RecordCount = rec[9];
  common::AssignField<10, 8>(h.Date, rec);
  common::AssignField<18, 5>(h.Time, rec);
  common::AssignField<23, 25>(h.ToField, rec);
  common::AssignField<58, 25>(h.FromField, rec);
  common::AssignField<83, 25>(h.Subject, rec);
  h.ActiveFlag = rec[120];
  h.EchoFlag = static_cast<char>(rec[121]);
  h.OriginMarker = static_cast<char>(rec[127]);
}

namespace {

// The record's one layout, for a header held whole and for one to store.
template <typename Header>
bool EncodeFields(const Header& h, std::span<uint8_t, kBaseRecordSize> rec) {
  rec[0] = static_cast<uint8_t>(h.Status);
  // A number that cannot be stored ends the encoding with rec partly written, so the record must
  // not be used after false.
  if (!PutMbfField(rec, 1, h.MsgNumber) || !PutMbfField(rec, 5, h.RefNumber))
    return false;
  rec[9] = h.RecordCount;
  common::PutField<10, 8>(rec, h.Date);
  common::PutField<18, 5>(rec, h.Time);
  common::PutField<23, 25>(rec, h.ToField);
  std::copy(h.ReplyInfo.begin(), h.ReplyInfo.end(), rec.begin() + 48);
  common::PutField<58, 25>(rec, h.FromField);
  common::PutField<83, 25>(rec, h.Subject);
  common::PutField<108, 12>(rec, h.Password);
  rec[120] = h.ActiveFlag;
  rec[121] = static_cast<uint8_t>(h.EchoFlag);
  std::copy(h.Reserved122.begin(), h.Reserved122.end(), rec.begin() + 122);
  rec[127] = static_cast<uint8_t>(h.OriginMarker);
  return true;
}

// A name field raised to upper case where it was put (two names a stored
// message), a word at a time.
template <size_t kOffset, size_t kWidth>
void RaiseInPlace(std::span<uint8_t> rec) {
  // Source and target are the same bytes, so CopyRaised has to work in place.
  char* field = reinterpret_cast<char*>(rec.data()) + kOffset;
  common::CopyRaised(field, field, kWidth);
}

}  // namespace

bool EncodeMessageHeader(const MessageHeader& h,
                         std::span<uint8_t, kBaseRecordSize> rec) {
  return EncodeFields(h, rec);
}

bool EncodeMessageHeader(const NewMessageHeader& h,
                         std::span<uint8_t, kBaseRecordSize> rec) {
  if (!EncodeFields(h, rec)) return false;
  // The names are raised in the record after encoding, so the caller's header keeps its spelling:
  // "Sysop" there, "SYSOP" in the base.
  RaiseInPlace<23, 25>(rec);
  RaiseInPlace<58, 25>(rec);
  return true;
}

}  // namespace velt
