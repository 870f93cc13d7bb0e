// PCBoard's 4-byte reals in Microsoft Binary Format (MBF single).
//
//   byte 0..2  the 23 fraction bits, least significant byte first;
//              bit 7 of byte 2 is the sign (1 = negative)
//   byte 3     exponent biased by 129; 0 means the value 0
//
// 1 is 00 00 00 81, 100 is 00 00 48 87, -2 is 00 00 80 82.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace common {

// The MBF bytes of `value` (converted to IEEE single first). Returns false
// (overflow) when the value is too large for MBF; `out` is then untouched.
bool ToMbf(double value, std::array<uint8_t, 4>* out);

// The value of four MBF bytes.
double FromMbf(std::span<const uint8_t> bytes);

}  // namespace common
