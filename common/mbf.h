// PCBoard's 4-byte reals in Microsoft Binary Format (MBF single).
//
//   byte 0..2  the 23 fraction bits, least significant byte first;
//              bit 7 of byte 2 is the sign (1 = negative)
//   byte 3     exponent biased by 129; 0 means the value 0
//
// 1 is 00 00 00 81, 100 is 00 00 48 87, -2 is 00 00 80 82.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "common/fields.h"

namespace common {

// The MBF bytes of `value` (converted to IEEE single first). Returns false
// (overflow) when the value is too large for MBF; `out` is then untouched.
// Inline: an import writes five for every message it stores.
inline bool ToMbf(double value, std::array<uint8_t, 4>* out) {
  // Not finite (a NaN fails the comparison) or too large for a single.
  if (!(std::fabs(value) <= 3.4028234663852886e38)) return false;
  uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(value));
  uint32_t exponent = (bits >> 23) & 0xFF;
  if (exponent >= 254) return false;
  // The four bytes as one little-endian word: the fraction where the single
  // has it, the sign in its bit 23, the exponent above (zero or a denormal
  // gives 0).
  uint32_t mbf = exponent == 0 ? 0
                               : (bits & 0x7FFFFF) | (bits >> 31) << 23 |
                                     (exponent + 2) << 24;
  PutInt32LE(*out, static_cast<int32_t>(mbf));
  return true;
}

// The value of four MBF bytes (inline: every message header read holds
// two).
inline double FromMbf(std::span<const uint8_t> b) {
  if (b[3] <= 2) return 0.0;
  uint32_t bits = uint32_t(b[2] & 0x80) << 24 | uint32_t(b[3] - 2) << 23 |
                  uint32_t(b[2] & 0x7F) << 16 | uint32_t(b[1]) << 8 | b[0];
  return std::bit_cast<float>(bits);
}

}  // namespace common
