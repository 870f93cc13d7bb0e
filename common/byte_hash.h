// A 64-bit hash of bytes taken eight at a time, for the import's journal
// (a whole packet at the start of its import, and every slot for its
// check) and its duplicate hashes (every message). Not for anything an
// adversary chooses to collide: a packet that matches by accident is only
// ever imported again or passed over as one already imported.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace common {

inline constexpr uint64_t kByteHashSeed = 14695981039346656037ull;

inline uint64_t HashBytes(uint64_t h, std::span<const uint8_t> bytes) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size(), i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
      word = __builtin_bswap64(word);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * kMultiplier;
  // The length ends the piece, so that "ab" + "c" is not "a" + "bc".
  return (h ^ n) * kMultiplier;
}

inline uint64_t HashBytes(uint64_t h, std::string_view text) {
  return HashBytes(
      h, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                                  text.size()));
}

}  // namespace common
