/*
 * Rebuilds an IEEE single from four MBF bytes: exponent lowered by two, sign and fraction bits
 * moved over.
 */
#include "common/mbf.h"

#include <bit>
#include <cmath>

namespace common {

double FromMbf(std::span<const uint8_t> b) {
  if (b[3] <= 2) return 0.0;
  uint32_t bits = uint32_t(b[2] & 0x80) << 24 | uint32_t(b[3] - 2) << 23 |
                  uint32_t(b[2] & 0x7F) << 16 | uint32_t(b[1]) << 8 | b[0];
  return std::bit_cast<float>(bits);
}

}  // namespace common
