// One record of PCBoard's node status file: record n (numbered from 1)
// belongs to node n. Other nodes' software reads and writes the same file,
// so the layout must never change.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0      1  State     "A" available, "T" and others as PCBoard sets
//                            them; "U" is what this program writes
//        1      3  Number    read as one decimal number by CheckOtherNodes;
//                            this program writes bytes 2 and 3 only (byte 1
//                            keeps what the record held)
//        4     25  UserName  blank-filled
//       29     24  City      blank-filled; this program's activity
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velt {

inline constexpr size_t kNodeRecordSize = 53;
inline constexpr size_t kNodeStateOffset = 0;
inline constexpr size_t kNodeNumberOffset = 1;
inline constexpr size_t kNodeNumberWidth = 3;
inline constexpr size_t kNodeNameOffset = 4;
inline constexpr size_t kNodeNameWidth = 25;
inline constexpr size_t kNodeCityOffset = 29;
inline constexpr size_t kNodeCityWidth = 24;

static_assert(kNodeCityOffset + kNodeCityWidth == kNodeRecordSize);

using NodeRecordBytes = std::array<uint8_t, kNodeRecordSize>;

struct NodeRecord {
  char State = ' ';
  std::string Number = "   ";  // 3 wide
  std::string UserName;        // 25 wide
  std::string City;            // 24 wide
};

NodeRecord DecodeNodeRecord(std::span<const uint8_t, kNodeRecordSize> rec);
NodeRecordBytes EncodeNodeRecord(const NodeRecord& record);

}  // namespace velt
