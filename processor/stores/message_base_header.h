// Record 1 of a PCBoard message base: the base's message-number range,
// its active count and the lock field that writers on other nodes honour.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0      4  HighestMsg   highest message number (MBF)
//        4      4  LowestMsg    lowest message number (MBF)
//        8      4  ActiveMsgs   number of active messages (MBF)
//       12      4  Reserved12   an MBF number the board keeps; carried as is
//       16      6  LockField    "LOCKED" while a writer holds the base,
//                               six blanks when free
//       22    106  Reserved22   the board's; carried as is
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velt {

inline constexpr size_t kBaseRecordSize = 128;
inline constexpr std::string_view kLockedText = "LOCKED";
inline constexpr std::string_view kFreeText = "      ";

using BaseRecordBytes = std::array<uint8_t, kBaseRecordSize>;

struct MessageBaseHeader {
  double HighestMsg = 0;
  double LowestMsg = 0;
  double ActiveMsgs = 0;
  std::array<uint8_t, 4> Reserved12{};
  std::string LockField = std::string(kFreeText);  // 6 wide
  std::array<uint8_t, 106> Reserved22{};

  bool Locked() const { return LockField == kLockedText; }
};

static_assert(4 + 4 + 4 + 4 + 6 + sizeof(MessageBaseHeader::Reserved22) ==
              kBaseRecordSize);

MessageBaseHeader DecodeMessageBaseHeader(
    std::span<const uint8_t, kBaseRecordSize> rec);

// False when a number is too large for MBF (the record is then incomplete
// and must not be written).
bool EncodeMessageBaseHeader(const MessageBaseHeader& header,
                             std::span<uint8_t, kBaseRecordSize> rec);

}  // namespace velt
