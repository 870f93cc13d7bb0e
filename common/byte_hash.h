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

#include "common/fields.h"

namespace common {

inline constexpr uint64_t kByteHashSeed = 14695981039346656037ull;

namespace byte_hash_detail {

inline constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

inline uint64_t Word(const uint8_t* p) {
  return GetUint64LE(std::span<const uint8_t>(p, 8));
}

inline uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * kMultiplier;
  return h ^ (h >> 29);
}

}  // namespace byte_hash_detail

inline uint64_t HashBytes(uint64_t h, std::span<const uint8_t> bytes) {
  using byte_hash_detail::kMultiplier;
  using byte_hash_detail::Mix;
  using byte_hash_detail::Word;
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  // Every message's lines and every packet pass through here: four words
  // a turn, then two and one, and the last bytes with no loop, for fewer
  // steps per byte (the words are mixed in the same order whatever the
  // turn).
  const uint8_t* quads = p + (n & ~size_t{31});
  for (; p != quads; p += 32)
    h = Mix(Mix(Mix(Mix(h, Word(p)), Word(p + 8)), Word(p + 16)), Word(p + 24));
  if (n & 16) {
    h = Mix(Mix(h, Word(p)), Word(p + 8));
    p += 16;
  }
  if (n & 8) {
    h = Mix(h, Word(p));
    p += 8;
  }
  // The last bytes taken at fixed places from their end, so that no
  // pointer moves between them.
  const uint8_t* end = p + (n & 7);
  switch (n & 7) {
    case 7:
      h = (h ^ end[-7]) * kMultiplier;
      [[fallthrough]];
    case 6:
      h = (h ^ end[-6]) * kMultiplier;
      [[fallthrough]];
    case 5:
      h = (h ^ end[-5]) * kMultiplier;
      [[fallthrough]];
    case 4:
      h = (h ^ end[-4]) * kMultiplier;
      [[fallthrough]];
    case 3:
      h = (h ^ end[-3]) * kMultiplier;
      [[fallthrough]];
    case 2:
      h = (h ^ end[-2]) * kMultiplier;
      [[fallthrough]];
    case 1:
      h = (h ^ end[-1]) * kMultiplier;
      [[fallthrough]];
    case 0:
      break;
  }
  // The length ends the piece, so that "ab" + "c" is not "a" + "bc".
  return (h ^ n) * kMultiplier;
}

inline uint64_t HashBytes(uint64_t h, std::string_view text) {
  return HashBytes(
      h, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                                  text.size()));
}

}  // namespace common
