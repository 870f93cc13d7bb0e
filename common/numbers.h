// Numbers as text, the way the board's files and screens write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);

// The number-to-text rule: a leading blank unless negative (" 5", "-2").
// Whole values print without a fraction; others with up to seven
// significant digits and no trailing zeros (" 1.5").
std::string NumberText(double value);

// Reads the number a text begins with: leading blanks skipped, an optional
// sign, digits and an optional fraction. Text that does not begin with a
// number reads as 0.
double ParseNumber(std::string_view text);

// The number a text begins with as it was typed (the part ParseNumber
// reads: sign, digits, fraction, leading blanks skipped), with the leading
// blank of the number-to-text rule unless it begins with "-": "40000"
// gives " 40000", "-40000" "-40000". Text that does not begin with a
// number gives NumberText(0).
std::string TypedNumberText(std::string_view text);

// ParseNumber rounded half-even.
int64_t ParseInteger(std::string_view text);

// Saturating conversion to a 16-bit signed integer.
int16_t ClampInt16(int64_t value);

}  // namespace common
