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
// The same, appended to `out`.
void AppendCp437ScreenAsUtf8(std::string& out, std::string_view cp437);
// The same written at `to`, which has room for three bytes a character (a
// buffer of the caller's own: a short line costs no string to grow and
// shrink); returns the end of what was written.
char* PutCp437ScreenAsUtf8(char* to, std::string_view cp437);
// The same for text that may be read 31 bytes past its end (a row of a
// buffer with room behind it), written at `to`, which has room for three
// bytes a character and 32 more: its end then needs no steps of its own.
char* PutPaddedCp437ScreenAsUtf8(char* to, std::string_view cp437);

// Bytes from outside the program (a file, the command line, the
// environment) made harmless for standard output or error, which may be a
// terminal: a byte below 0x20 and 0x7F become caret notation ("^[" for ESC,
// "^@" for NUL, "^?" for 0x7F); well-formed UTF-8 of a printable character
// (a name typed on a Linux command line) is kept as it stands; any other
// byte is taken as code page 437 (a name read from a board file) and shown
// as its glyph. The result is valid UTF-8 and holds no control character,
// so no escape sequence can reach the terminal through it.
std::string HarmlessText(std::string_view bytes);

}  // namespace platform
