#include "platform/cp437.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/environment.h"

namespace platform {

namespace {

// Glyphs of bytes 0x00-0x1F and 0x7F-0xFF; 0x20-0x7E are ASCII.
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The UTF-8 text of every byte's glyph, built once.
const std::array<std::string, 256>& GlyphTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b)
      t[b] = Utf8(Cp437Glyph(static_cast<uint8_t>(b)));
    return t;
  }();
  return table;
}

// The length of the well-formed UTF-8 sequence of a printable character at
// the front of `s` (2 to 4 bytes), or 0. Overlong forms, surrogates and the
// C1 control characters U+0080-U+009F do not count.
size_t PrintableUtf8Length(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  auto continuation = [&](size_t i) {
    return i < s.size() && (byte(i) & 0xC0) == 0x80;
  };
  uint8_t lead = byte(0);
  size_t n;
  char32_t c;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  for (size_t i = 1; i < n; ++i) {
    if (!continuation(i)) return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ||
      c <= 0x9F)
    return 0;
  return n;
}

constexpr char32_t GlyphOf(uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

// A code point up to U+FFFF as its one to three UTF-8 bytes, for writing
// in place (code page 437 has no glyph beyond U+FFFF).
struct PackedGlyph {
  uint8_t length = 0;
  char bytes[3] = {};
};

constexpr PackedGlyph PackGlyph(char32_t c) {
  PackedGlyph g;
  if (c < 0x80) {
    g.length = 1;
    g.bytes[0] = static_cast<char>(c);
  } else if (c < 0x800) {
    g.length = 2;
    g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    g.length = 3;
    g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
  }
  return g;
}

// Every byte's glyph packed, made when the program is built: the
// conversions look it up with no guard to pass.
constexpr std::array<PackedGlyph, 256> kPackedGlyphs = [] {
  std::array<PackedGlyph, 256> t{};
  for (size_t b = 0; b < t.size(); ++b)
    t[b] = PackGlyph(GlyphOf(static_cast<uint8_t>(b)));
  return t;
}();

}  // namespace

char32_t Cp437Glyph(uint8_t byte) { return GlyphOf(byte); }

std::string Utf8(char32_t c) {
  if (c < 0x10000) {
    const PackedGlyph g = PackGlyph(c);
    return std::string(g.bytes, g.length);
  }
  std::string s;
  s.push_back(static_cast<char>(0xF0 | (c >> 18)));
  s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
  s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  return s;
}

std::string Cp437ScreenToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendCp437ScreenAsUtf8(out, cp437);
  return out;
}

namespace {

// The bytes of `w` that are not printable ASCII (0x20 to 0x7E), as their
// high bits: 0 when all eight are. The lowest such byte of the word is
// marked exactly, in w - 0x20.. (below 0x20), in w + 1.. (0x7F up) or in w
// itself, for no borrow or carry reaches it; the bytes above it may be
// marked too.
uint64_t NotPrintable(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  return ((w - 0x20 * kOnes) | (w + kOnes) | w) & (0x80 * kOnes);
}

// Writes the glyph of `c` at `to` (three bytes stored, its length
// counted); returns where the next one goes.
char* PutGlyph(const std::array<PackedGlyph, 256>& glyphs, char* to, char c) {
  const PackedGlyph& g = glyphs[static_cast<uint8_t>(c)];
  std::memcpy(to, g.bytes, sizeof g.bytes);
  return to + g.length;
}

#if defined(__SSE2__)
// Copies the sixteen bytes at `from` to `to` as they are and returns the
// ones that are not printable ASCII as bits, lowest first (bytes from 0x80
// up are below 0x20 as signed bytes).
unsigned CopySixteen(const char* from, char* to) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
  const __m128i printable =
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                    _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
  return ~static_cast<unsigned>(_mm_movemask_epi8(printable)) & 0xFFFFu;
}
#endif

}  // namespace

void AppendCp437ScreenAsUtf8(std::string& out, std::string_view cp437) {
  // Room for three bytes a character, written in place.
  const size_t start = out.size();
  out.resize(start + 3 * cp437.size());
  char* end = PutCp437ScreenAsUtf8(out.data() + start, cp437);
  out.resize(static_cast<size_t>(end - out.data()));
}

char* PutCp437ScreenAsUtf8(char* to, std::string_view cp437) {
  // Printable ASCII is its own glyph and goes sixteen or eight bytes at a
  // time; only the rest needs the table.
  const auto& glyphs = kPackedGlyphs;
  const char* from = cp437.data();
  const size_t n = cp437.size();
  auto put = [&](char c) { to = PutGlyph(glyphs, to, c); };
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen at a time where the processor has it: the same, with the
  // printable bytes found by comparing all sixteen at once.
  while (i + 16 <= n) {
    const unsigned other = CopySixteen(from + i, to);
    if (other == 0) {
      to += 16;
      i += 16;
      continue;
    }
    size_t before = static_cast<size_t>(std::countr_zero(other));
    to += before;
    i += before;
    put(from[i++]);
  }
#endif
  while (i + 8 <= n) {
    uint64_t w;
    std::memcpy(&w, from + i, 8);
    // All eight go out as they are; when one is not printable ASCII, only
    // those before it count, and it goes through the table.
    std::memcpy(to, &w, 8);
    uint64_t other = NotPrintable(w);
    if (other == 0) {
      to += 8;
      i += 8;
      continue;
    }
    if constexpr (std::endian::native == std::endian::little) {
      // The first byte in memory is the lowest of the word.
      size_t printable = static_cast<size_t>(std::countr_zero(other)) / 8;
      to += printable;
      i += printable;
      put(from[i++]);
    } else {
      for (size_t k = 0; k < 8; ++k) put(from[i + k]);
      i += 8;
    }
  }
  for (; i < n; ++i) put(from[i]);
  return to;
}

char* PutPaddedCp437ScreenAsUtf8(char* to, std::string_view cp437) {
#if defined(__SSE2__)
  // As above, to the end: the bytes past it are stored too and then
  // written over or left behind, and only those before it count.
  const auto& glyphs = kPackedGlyphs;
  const char* from = cp437.data();
  const size_t n = cp437.size();
  size_t i = 0;
  while (i < n) {
    // Thirty-two at a time: a row takes three steps when all of it is
    // printable.
    uint64_t stop = CopySixteen(from + i, to) |
                    uint64_t{CopySixteen(from + i + 16, to + 16)} << 16;
    const size_t left = n - i;
    if (left < 32) stop |= uint64_t{1} << left;
    if (stop == 0) {
      to += 32;
      i += 32;
      continue;
    }
    size_t before = static_cast<size_t>(std::countr_zero(stop));
    to += before;
    i += before;
    if (i == n) break;
    to = PutGlyph(glyphs, to, from[i++]);
  }
  return to;
#else
  return PutCp437ScreenAsUtf8(to, cp437);
#endif
}

std::string Cp437ToUtf8(std::string_view cp437) {
  const auto& table = GlyphTable();
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    uint8_t b = static_cast<uint8_t>(ch);
    if (b < 0x80)
      out.push_back(ch);
    else
      out += table[b];
  }
  return out;
}

std::string HarmlessText(std::string_view bytes) {
  const auto& table = GlyphTable();
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x20 || b == 0x7F) {
      out.push_back('^');
      out.push_back(static_cast<char>(b ^ 0x40));
      ++i;
    } else if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else if (size_t n = PrintableUtf8Length(bytes.substr(i)); n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out += table[b];
      ++i;
    }
  }
  return out;
}

}  // namespace platform
