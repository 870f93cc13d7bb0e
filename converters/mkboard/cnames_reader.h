// The conversion step of MKBOARD: one conference table record per 33-line
// block of a CNAMES file, each block checked through the DLPATH.LST name on
// its last line, which is how a misaligned file is caught.
//
//   line  1     conference name (first 12 characters)
//   line  5     first character not "0": FLAG_NEWS
//   line  6     first character not "0": FLAG_ECHO
//   line  9     decimal number, modulo 256: ValueByte
//   line 10     message base path (first 30 characters)
//   line 33     DLPATH.LST file: empty, or naming an existing regular file
#pragma once

#include <cstdint>
#include <string_view>

#include "converters/frame.h"

namespace mkboard {

void ConvertCnames(const converters::ConversionJob& job);

// Line 9's number: white space skipped, an optional sign, the digits up to
// the first other character (none gives 0), taken modulo 256.
uint8_t ValueOfLine(std::string_view line);

}  // namespace mkboard
