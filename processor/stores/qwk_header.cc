/*
 * Turns a 128-byte header block into a QwkHeader and back, each field copied at its fixed offset.
 * Decoding and encoding use the same offsets and widths, so a decoded block encodes to the bytes
 * it came from. The block count can also be read or patched in the encoded block alone, without
 * going through a QwkHeader.
 */
#include "processor/stores/qwk_header.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/fields.h"
#include "common/numbers.h"

namespace velt {

namespace {

constexpr size_t kBlockCountOffset = 116;
constexpr size_t kBlockCountWidth = 6;

}  // namespace

int QwkHeader::ConferenceNumber() const {
  // Bytes 05 20 give 5, while 05 01 give 5 + 256 = 261. The low byte gets no such treatment: a
  // 0x20 there counts as 32.
  int high = Conference[1] == ' ' ? 0 : Conference[1];
  return Conference[0] + 256 * high;
}

void QwkHeader::SetConference(uint16_t conference) {
  Conference = {static_cast<uint8_t>(conference & 0xFF),
                static_cast<uint8_t>(conference >> 8)};
}

void QwkHeader::SetReplyConference(uint16_t conference) {
  NumberField = QwkNumberText(conference);
  SetConference(conference);
}

double QwkHeader::BlockCountValue() const {
  return common::ParseNumber(BlockCount);
}

double BlockCountValueOf(std::span<const uint8_t, kQwkBlockSize> block) {
  return common::ParseNumber(std::string_view(
      reinterpret_cast<const char*>(block.data()) + kBlockCountOffset,
      kBlockCountWidth));
}

int64_t RoundedBlockCountOf(std::span<const uint8_t, kQwkBlockSize> block) {
  // Read twice for every message of a packet: a whole count (all that
  // packet writers put) is taken as ParseNumber takes it, digits after
  // blanks and a sign; only one with a fraction goes through the parser
  // and the rounding.
  const uint8_t* p = block.data() + kBlockCountOffset;
  size_t i = 0;
  while (i < kBlockCountWidth && p[i] == ' ') ++i;
  bool negative = false;
  if (i < kBlockCountWidth && (p[i] == '+' || p[i] == '-')) {
    negative = p[i] == '-';
    ++i;
  }
  // The field has six columns, so the value stays within 999999 and cannot overflow.
  int64_t value = 0;
  for (; i < kBlockCountWidth && p[i] >= '0' && p[i] <= '9'; ++i)
    value = value * 10 + (p[i] - '0');
  // A point hands the whole field to the parser: "2.5" rounds to 2 and "3.5" to 4.
  if (i < kBlockCountWidth && p[i] == '.')
    return common::RoundHalfEven(BlockCountValueOf(block));
  // Other characters just end the digits: "12x" gives 12, a blank field 0.
  return negative ? -value : value;
}

void QwkHeader::SetBlockCount(int64_t blocks) {
  BlockCount = QwkNumberText(blocks);
}

QwkHeader DecodeQwkHeader(std::span<const uint8_t, kQwkBlockSize> b) {
  QwkHeader h;
  DecodeQwkHeader(b, h);
  return h;
}

void DecodeQwkHeader(std::span<const uint8_t, kQwkBlockSize> b, QwkHeader& h) {
  using common::AssignField;
  h.Status = static_cast<char>(b[0]);
  AssignField<1, 7>(h.NumberField, b);
  AssignField<8, 8>(h.Date, b);
  AssignField<16, 5>(h.Time, b);
  AssignField<21, 25>(h.ToField, b);
  AssignField<46, 25>(h.FromField, b);
  AssignField<71, 25>(h.Subject, b);
  AssignField<96, 12>(h.Password, b);
  AssignField<108, 8>(h.RefNumber, b);
  AssignField<kBlockCountOffset, kBlockCountWidth>(h.BlockCount, b);
  h.ActiveFlag = b[122];
  // Kept as raw bytes, so that a blank high byte is written back as a blank.
  h.Conference = {b[123], b[124]};
  h.Reserved125 = b[125];
  h.Reserved126 = b[126];
  h.NetTagFlag = static_cast<char>(b[127]);
}

void EncodeQwkHeader(const QwkHeader& h, std::span<uint8_t, kQwkBlockSize> b) {
  b[0] = static_cast<uint8_t>(h.Status);
  common::PutField<1, 7>(b, h.NumberField);
  common::PutField<8, 8>(b, h.Date);
  common::PutField<16, 5>(b, h.Time);
  common::PutField<21, 25>(b, h.ToField);
  common::PutField<46, 25>(b, h.FromField);
  common::PutField<71, 25>(b, h.Subject);
  common::PutField<96, 12>(b, h.Password);
  common::PutField<108, 8>(b, h.RefNumber);
  common::PutField<kBlockCountOffset, kBlockCountWidth>(b, h.BlockCount);
  b[122] = h.ActiveFlag;
  b[123] = h.Conference[0];
  b[124] = h.Conference[1];
  b[125] = h.Reserved125;
  b[126] = h.Reserved126;
  b[127] = static_cast<uint8_t>(h.NetTagFlag);
}

void PutQwkBlockCount(std::span<uint8_t, kQwkBlockSize> block, int64_t blocks) {
  // QwkNumberText's digits and the field's blanks, written without making
  // a string of them, then cut to the field as one block.
  char text[24 + kBlockCountWidth];
  // An int64_t has at most 19 digits, so 24 characters are enough and the conversion cannot fail.
  char* end =
      std::to_chars(text, text + 24, blocks < 0 ? int64_t{0} : blocks).ptr;
  // Six blanks after the last digit make the copy below complete for short counts: 4 becomes "4"
  // and five blanks. Of 12345678 only "123456" is copied.
  std::memset(end, ' ', kBlockCountWidth);
  std::memcpy(block.data() + kBlockCountOffset, text, kBlockCountWidth);
}

}  // namespace velt
