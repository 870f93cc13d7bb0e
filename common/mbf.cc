#include "common/mbf.h"

#include <bit>
#include <cmath>

namespace common {

bool ToMbf(double value, std::array<uint8_t, 4>* out) {
  if (!std::isfinite(value) || std::fabs(value) > 3.4028234663852886e38)
    return false;
  uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(value));
  uint32_t exponent = (bits >> 23) & 0xFF;
  if (exponent >= 254) return false;
  if (exponent == 0) {  // zero or denormal
    *out = {0, 0, 0, 0};
    return true;
  }
  uint8_t sign = static_cast<uint8_t>((bits >> 31) << 7);
  *out = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(sign | ((bits >> 16) & 0x7F)),
          static_cast<uint8_t>(exponent + 2)};
  return true;
}

}  // namespace common
