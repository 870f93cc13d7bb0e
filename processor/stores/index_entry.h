// One entry of a message base's .ndx index file.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0      4  HeaderRecord  record number (from 1, 128-byte records) of
//                                the message's header record (MBF); below 2
//                                means there is no such message
//
// Entry k (from 1) belongs to message number LowestMsg + k - 1. The file's
// length is fixed when the base is made: length / 4 entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velt {

inline constexpr size_t kIndexEntrySize = 4;

struct IndexEntry {
  double HeaderRecord = 0;

  bool Present() const { return HeaderRecord >= 2; }
};

IndexEntry DecodeIndexEntry(std::span<const uint8_t, kIndexEntrySize> bytes);

// False when the record number is too large for MBF.
bool EncodeIndexEntry(const IndexEntry& entry,
                      std::span<uint8_t, kIndexEntrySize> bytes);

}  // namespace velt
