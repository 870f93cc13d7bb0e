// The QWK message header block, the same in MESSAGES.DAT (read by import)
// and in the reply message file (written by export). Text fields are
// left-aligned and blank-filled.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0      1  Status        status character
//        1      7  NumberField   in a reply: the host conference as text;
//                                in a mail packet the message number (not
//                                read)
//        8      8  Date          MM-DD-YY
//       16      5  Time          HH:MM
//       21     25  ToField       addressee
//       46     25  FromField     sender
//       71     25  Subject
//       96     12  Password      blanks in a reply
//      108      8  RefNumber     "0" in a reply (not read)
//      116      6  BlockCount    blocks of the message, this one included,
//                                as decimal text
//      122      1  ActiveFlag    0xE1 in a reply (not read)
//      123      2  Conference    host conference, 16-bit little-endian; a
//                                high byte 0x20 (a blank) reads as 0
//      125      1  Reserved125   0x00 in a reply (not read)
//      126      1  Reserved126   0x00 in a reply (not read)
//      127      1  NetTagFlag    "*" in a reply (a network tag line is
//                                present); read as the message's tag mark
//
// Every byte is kept as read, so a header that import rewrites (changed
// names) goes back to MESSAGES.DAT with all its other bytes unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/fields.h"
#include "processor/stores/qwk_block.h"

namespace velt {

inline constexpr uint8_t kQwkActiveFlag = 0xE1;

struct QwkHeader {
  char Status = ' ';
  std::string NumberField;      // 7 wide
  std::string Date;             // 8 wide
  std::string Time;             // 5 wide
  std::string ToField;          // 25 wide
  std::string FromField;        // 25 wide
  std::string Subject;          // 25 wide
  std::string Password;         // 12 wide
  std::string RefNumber = "0";  // 8 wide
  std::string BlockCount;       // 6 wide
  uint8_t ActiveFlag = kQwkActiveFlag;
  std::array<uint8_t, 2> Conference{};  // as stored; see ConferenceNumber
  uint8_t Reserved125 = 0;
  uint8_t Reserved126 = 0;
  char NetTagFlag = '*';

  // The conference bytes as a number: low + 256 * high, a high byte of
  // 0x20 counting as 0 (packets that blank-fill the field).
  int ConferenceNumber() const;
  // Stores `conference` in the two bytes (16-bit, little-endian).
  void SetConference(uint16_t conference);
  // The reply form of the conference: as text in NumberField and in the
  // two bytes.
  void SetReplyConference(uint16_t conference);

  // The block count field's numeric value (text that is no number reads
  // as 0; "-3" as -3).
  double BlockCountValue() const;
  void SetBlockCount(int64_t blocks);
};

static_assert(1 + 7 + 8 + 5 + 25 + 25 + 25 + 12 + 8 + 6 + 1 +
                  sizeof(QwkHeader::Conference) + 1 + 1 + 1 ==
              kQwkBlockSize);

QwkHeader DecodeQwkHeader(std::span<const uint8_t, kQwkBlockSize> block);
// The same into a header kept from message to message: its texts keep
// their room, so decoding allocates nothing.
void DecodeQwkHeader(std::span<const uint8_t, kQwkBlockSize> block,
                     QwkHeader& into);
void EncodeQwkHeader(const QwkHeader& header,
                     std::span<uint8_t, kQwkBlockSize> block);

// The block count field's numeric value read straight from an encoded
// header, as DecodeQwkHeader(block).BlockCountValue() gives it.
double BlockCountValueOf(std::span<const uint8_t, kQwkBlockSize> block);
// The same rounded half to even, as the walk over a packet counts blocks.
int64_t RoundedBlockCountOf(std::span<const uint8_t, kQwkBlockSize> block);

// Rewrites only the block count field of an encoded header (the export
// corrects it once the text has been converted), as SetBlockCount and
// EncodeQwkHeader write it.
void PutQwkBlockCount(std::span<uint8_t, kQwkBlockSize> block, int64_t blocks);

// Rewrites the fields a reply takes from its message (status, date, time,
// names and subject) in an encoded header whose other fields stay: each
// text cut or blank-padded to its field, as EncodeQwkHeader writes it.
// The export keeps one reply header per conference and patches it so.
// (Inline: it is a handful of copies of known size.)
inline void PutQwkMessageFields(std::span<uint8_t, kQwkBlockSize> b,
                                char status, std::string_view date,
                                std::string_view time, std::string_view to,
                                std::string_view from,
                                std::string_view subject) {
  b[0] = static_cast<uint8_t>(status);
  common::PutField<8, 8>(b, date);
  common::PutField<16, 5>(b, time);
  common::PutField<21, 25>(b, to);
  common::PutField<46, 25>(b, from);
  common::PutField<71, 25>(b, subject);
}

}  // namespace velt
