#include "platform/cp437.h"

#include <gtest/gtest.h>

#include "platform/environment.h"

namespace platform {
namespace {

std::string Glyph(int b) { return Utf8(Cp437Glyph(static_cast<uint8_t>(b))); }

TEST(Cp437, FrameAndBannerCharacters) {
  EXPECT_EQ(Glyph(179), "│");
  EXPECT_EQ(Glyph(191), "┐");
  EXPECT_EQ(Glyph(192), "└");
  EXPECT_EQ(Glyph(196), "─");
  EXPECT_EQ(Glyph(217), "┘");
  EXPECT_EQ(Glyph(218), "┌");
  EXPECT_EQ(Glyph(254), "■");
  EXPECT_EQ(Glyph(244), "⌠");
  EXPECT_EQ(Glyph(245), "⌡");
}

TEST(Cp437, UpperHalfIsTheWholeCodePage) {
  const std::string expected =
      "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp437ToUtf8(all), expected);
  EXPECT_EQ(Cp437ScreenToUtf8(all), expected);
}

TEST(Cp437, ControlBytes) {
  EXPECT_EQ(Glyph(0), " ");
  EXPECT_EQ(Glyph(1), "☺");
  EXPECT_EQ(Glyph(13), "♪");
  EXPECT_EQ(Glyph(27), "←");
  EXPECT_EQ(Glyph(0x7F), "⌂");
  // Text keeps its control bytes; the screen shows glyphs.
  EXPECT_EQ(Cp437ToUtf8("a\r\n\x01\x7f"), "a\r\n\x01\x7f");
  EXPECT_EQ(Cp437ScreenToUtf8("a\x01\x1b"), "a☺←");
}

TEST(Cp437, AsciiUnchanged) {
  std::string ascii;
  for (int b = 0x20; b < 0x7F; ++b) ascii.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp437ToUtf8(ascii), ascii);
  EXPECT_EQ(Cp437ScreenToUtf8(ascii), ascii);
  EXPECT_EQ(Cp437ToUtf8("Caf\x82 \xe3"), "Café π");
}

// The screen text is converted sixteen or eight bytes at a time: a glyph
// byte at every place of a piece, and two in one piece, come out in order.
TEST(Cp437, ScreenGlyphsAtEveryPlaceOfAWord) {
  for (int glyph : {0x01, 0x7F, 0xB3, 0xFE}) {
    for (size_t at = 0; at < 43; ++at) {
      for (size_t second : {at, at + 3}) {
        std::string text(43, 'x');
        std::string expected;
        text[at] = static_cast<char>(glyph);
        if (second < text.size()) text[second] = '\xC4';
        for (char c : text)
          expected += c == 'x' ? std::string("x") : Glyph(uint8_t(c));
        EXPECT_EQ(Cp437ScreenToUtf8(text), expected) << glyph << " " << at;
      }
    }
  }
}

// The padded conversion reads past the end: what lies there (here glyph
// bytes and line ends) must not count, whatever the length and wherever
// a glyph falls in the last piece.
TEST(Cp437, PaddedScreenTextStopsAtItsEnd) {
  for (size_t length = 0; length <= 80; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      std::string buffer(length + 32, '\xB3');
      for (size_t i = 0; i < length; ++i) buffer[i] = 'x';
      buffer[length] = '\n';
      if (at < length) buffer[at] = '\x01';
      std::string_view text(buffer.data(), length);
      std::string out(3 * length + 32, '?');
      char* end = PutPaddedCp437ScreenAsUtf8(out.data(), text);
      EXPECT_EQ(std::string(out.data(), end), Cp437ScreenToUtf8(text))
          << length << " " << at;
    }
  }
}

TEST(Cp437, HarmlessText) {
  struct Case {
    std::string bytes, shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"\x1b]2;PWNED\x07\x1b[2J", "^[]2;PWNED^G^[[2J"},
      {std::string("a\0b\tc\r\n\x7f", 8), "a^@b^Ic^M^J^?"},
      {"Caf\x82", "Café"},                     // code page 437 from a file
      {"Caf\xc3\xa9", "Café"},                 // UTF-8 from a command line
      {"\xe2\x94\x8c\xf0\x9f\x98\x80", "┌😀"},  // kept whole
      {"\xc2\x9b"
       "2J",
       "┬¢2J"},  // C1 CSI in UTF-8: not kept
      {"\x9b"
       "2J",
       "¢2J"},                  // C1 CSI as a byte
      {"\xc3", "├"},            // cut sequence
      {"\xc0\xaf", "└»"},       // overlong "/"
      {"\xed\xa0\x80", "φáÇ"},  // surrogate
  };
  for (const Case& c : cases) {
    std::string shown = HarmlessText(c.bytes);
    EXPECT_EQ(shown, c.shown) << c.shown;
    for (char ch : shown)
      EXPECT_FALSE(static_cast<uint8_t>(ch) < 0x20 || ch == 0x7F) << c.shown;
  }
}

}  // namespace
}  // namespace platform
