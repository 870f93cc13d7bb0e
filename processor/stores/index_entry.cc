/*
 * Converts an index entry to and from its four bytes, which are a single MBF number at offset 0.
 */
#include "processor/stores/index_entry.h"

#include "processor/stores/mbf_field.h"

namespace velt {

IndexEntry DecodeIndexEntry(std::span<const uint8_t, kIndexEntrySize> bytes) {
  return IndexEntry{GetMbfField(bytes, 0)};
}

bool EncodeIndexEntry(const IndexEntry& entry,
                      std::span<uint8_t, kIndexEntrySize> bytes) {
  // A refused number leaves the entry's bytes as they were.
  return PutMbfField(bytes, 0, entry.HeaderRecord);
}

}  // namespace velt
