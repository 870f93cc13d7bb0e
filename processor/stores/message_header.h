// The first record of every message in a PCBoard message base; the
// message's text blocks follow it in the next records.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0      1  Status       status character (" " public unread, "*"
//                               private unread, "~" comment to sysop, ...)
//        1      4  MsgNumber    message number (MBF)
//        5      4  RefNumber    number of the message this one answers (MBF)
//        9      1  RecordCount  records of the message, this one included
//       10      8  Date         MM-DD-YY
//       18      5  Time         HH:MM
//       23     25  ToField      addressee, upper case, blank-filled
//       48     10  ReplyInfo    the board's reply date/time/flag; we write
//                               ten 0 bytes and never read it
//       58     25  FromField    sender, upper case, blank-filled
//       83     25  Subject      blank-filled
//      108     12  Password     blank-filled
//      120      1  ActiveFlag   225 for an active message
//      121      1  EchoFlag     "E" for a network message, " " otherwise
//      122      5  Reserved122  written as " " and four 0 bytes
//      127      1  OriginMarker marker of messages this program imported
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "processor/stores/message_base_header.h"

namespace velt {

inline constexpr uint8_t kActiveMessage = 225;

struct MessageHeader {
  char Status = ' ';
  double MsgNumber = 0;
  double RefNumber = 0;
  uint8_t RecordCount = 1;
  std::string Date;     // 8 wide
  std::string Time;     // 5 wide
  std::string ToField;  // 25 wide
  std::array<uint8_t, 10> ReplyInfo{};
  std::string FromField;  // 25 wide
  std::string Subject;    // 25 wide
  std::string Password;   // 12 wide
  uint8_t ActiveFlag = kActiveMessage;
  char EchoFlag = ' ';
  std::array<uint8_t, 5> Reserved122{' ', 0, 0, 0, 0};
  char OriginMarker = ' ';
};

static_assert(1 + 4 + 4 + 1 + 8 + 5 + 25 + sizeof(MessageHeader::ReplyInfo) +
                  25 + 25 + 12 + 1 + 1 + sizeof(MessageHeader::Reserved122) +
                  1 ==
              kBaseRecordSize);

MessageHeader DecodeMessageHeader(
    std::span<const uint8_t, kBaseRecordSize> rec);
// The same into a header the caller keeps (a scan that reads header after
// header), whose texts keep their room.
void DecodeMessageHeader(std::span<const uint8_t, kBaseRecordSize> rec,
                         MessageHeader& into);
// Only the fields a reader of the messages looks at, for a scan that reads
// every header of a base: all but RefNumber, ReplyInfo, Password and
// Reserved122, which only a copy of the whole record needs and which keep
// what they held.
void DecodeReadFields(std::span<const uint8_t, kBaseRecordSize> rec,
                      MessageHeader& into);

// False when a number is too large for MBF.
bool EncodeMessageHeader(const MessageHeader& header,
                         std::span<uint8_t, kBaseRecordSize> rec);

// A header to store, its texts views of the caller's: the append writes
// one a message and needs no MessageHeader's copies of them. Encoded as
// the MessageHeader with the same fields, ToField and FromField raised to
// upper case (as every header this program stores has them).
struct NewMessageHeader {
  char Status = ' ';
  double MsgNumber = 0;
  double RefNumber = 0;
  uint8_t RecordCount = 1;
  std::string_view Date;
  std::string_view Time;
  std::string_view ToField;
  std::array<uint8_t, 10> ReplyInfo{};
  std::string_view FromField;
  std::string_view Subject;
  std::string_view Password;
  uint8_t ActiveFlag = kActiveMessage;
  char EchoFlag = ' ';
  std::array<uint8_t, 5> Reserved122{' ', 0, 0, 0, 0};
  char OriginMarker = ' ';
};

bool EncodeMessageHeader(const NewMessageHeader& header,
                         std::span<uint8_t, kBaseRecordSize> rec);

}  // namespace velt
