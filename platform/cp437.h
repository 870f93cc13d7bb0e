// Code page 437, the PC's character set, shown as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of the glyph the PC shows for a byte, control
// bytes included (1 is "☺", 27 is "←", 127 is "⌂"); byte 0 shows as a blank.
char32_t Cp437Glyph(uint8_t byte);

// A code point encoded as UTF-8.
std::string Utf8(char32_t codePoint);

// Screen text: every byte shown as its glyph, in UTF-8 (no control bytes are
// ever produced). Cp437ToUtf8 (environment.h) is the variant for text with
// line ends, which keeps bytes below 0x20 (and 0x7F) as they are.
std::string Cp437ScreenToUtf8(std::string_view cp437);

}  // namespace platform
