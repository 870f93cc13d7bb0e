// Tag lines whose text part another mail program scrambles (marked with
// 0xFA), and their decoding with that program's 72-character key.
//
// The key is not built in: it is a setting, given in the host
// configuration as 144 hexadecimal digits (ParseScrambleKey). Without a
// usable key the repair does nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "processor/text/text_flags.h"

namespace velt {

inline constexpr size_t kScrambleKeyLength = 72;

// The key from its setting: exactly 144 hexadecimal digits (either case),
// two per key byte, blanks around them ignored. Nothing for any other
// value.
std::optional<std::string> ParseScrambleKey(std::string_view value);

// Tests a tag line for the scrambled form and decodes it in place with
// `key` (kScrambleKeyLength bytes). Positions count from 1:
//  1. f := the first 0xFA at or after 6; only 8 <= f <= 14 qualifies
//     (flag 0xFA at column 25, colour 14);
//  2. r := the first 0xFE at or after 6, + 1; a := the first two blanks
//     at or after 6, + 2 (a position not found counts as 0); r := a when
//     a < r and a > 6, and when r < 6 and a > 6;
//  3. when r > 6, the line reaches r, and every character from r up to
//     the second-to-last has a code of 128 or more: each character from r
//     on becomes c XOR key[k] XOR 0x80 (k from 1), "|" is appended and the
//     flag 0xFB is raised at column 25 (colour 30).
// A part longer than the key (r = 7 in a line of 79) keeps its characters
// past the key as they are. Returns true when the line was decoded.
bool DecodeScrambledTag(std::string& line, std::string_view key,
                        TextFlags& flags);

// Its two halves, for a line that is not a string of its own: the test,
// r for a line in the scrambled form (0 for any other; the flag 0xFA
// raised as step 1 says)...
size_t ScrambledPartStart(std::string_view line, TextFlags& flags);
// ...and the decoding of a copy of that line from r on.
void DecodeScrambledPart(std::string& line, size_t r, std::string_view key,
                         TextFlags& flags);

}  // namespace velt
