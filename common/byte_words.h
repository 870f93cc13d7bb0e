// Tests and changes of text taken eight bytes at a time, for the steps
// every imported message passes through (its text split, its names
// raised). Each byte of a word is looked at on its own: no carry or borrow
// crosses into the next byte where the result depends on it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

inline constexpr uint64_t kByteOnes = 0x0101010101010101ull;

// Whether `text` holds a byte below 0x20: a byte b of a word w is below
// 0x20 exactly when the high bit of (b - 0x20) & ~b is set, and a borrow
// only ever runs up from such a byte.
inline bool HasControlByte(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if (((w - 0x20 * kByteOnes) & ~w & 0x80 * kByteOnes) != 0) return true;
  }
  for (; i < text.size(); ++i)
    if (static_cast<uint8_t>(text[i]) < 0x20) return true;
  return false;
}

// `n` bytes from `in` to `out` with the letters a-z raised, every other
// byte as it is (`out` may be `in`, but may not otherwise overlap it). In
// the word steps, of each byte's low seven bits t, t + 0x1F has its high
// bit set from 'a' on and t + 0x05 from '{' on; neither carries out.
inline void CopyRaised(char* out, const char* in, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    // Where the processor has it, sixteen at a time, the last sixteen
    // taken from the end (raising a letter twice changes nothing, so
    // `out` may be `in` there too). Bytes from 0x80 on are negative here,
    // below 'a'.
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    const __m128i step = _mm_set1_epi8('a' - 'A');
    auto raise = [&](size_t at) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      __m128i letter =
          _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
      v = _mm_sub_epi8(v, _mm_and_si128(letter, step));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), v);
    };
    for (size_t at = 0; at + 16 < n; at += 16) raise(at);
    raise(n - 16);
    return;
  }
#endif
  constexpr uint64_t kHigh = 0x80 * kByteOnes;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, in + i, 8);
    uint64_t t = w & ~kHigh;
    uint64_t letter =
        (t + 0x1F * kByteOnes) & ~(t + 0x05 * kByteOnes) & ~w & kHigh;
    w -= letter >> 2;
    std::memcpy(out + i, &w, 8);
  }
  for (; i < n; ++i) {
    char c = in[i];
    out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

// Where the blanks at the end of `text` begin, eight bytes at a time from
// the end: a record's blank filling is passed over in a few steps, and the
// blanks ending the first word that is not all blanks are counted from
// its bytes that match a blank (its high ones, the text's last bytes being
// the word's high bytes on a little-endian processor).
inline size_t BlankTailStart(std::string_view text) {
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  size_t end = text.size();
  for (uint64_t word; end >= 8; end -= 8) {
    std::memcpy(&word, text.data() + end - 8, sizeof word);
    if (word == kBlanks) continue;
    if constexpr (std::endian::native == std::endian::little)
      return end - static_cast<size_t>(std::countl_zero(word ^ kBlanks)) / 8;
    break;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return end;
}

// One look at 32 bytes for a text split at a mark byte: bit k of `marks`
// is set when byte k is `mark`, and `others` is not 0 when any byte is
// below 0x20 or is `other`.
struct MarkScan {
  uint32_t marks;
  uint32_t others;
};

inline MarkScan ScanThirtyTwo(const char* p, char mark, char other) {
#if defined(__SSE2__)
  // Where the processor has it, sixteen compared at once; a byte is below
  // 0x20 when its unsigned minimum with 0x1F is itself.
  const __m128i marks = _mm_set1_epi8(mark);
  const __m128i low = _mm_set1_epi8(0x1F);
  const __m128i others = _mm_set1_epi8(other);
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  __m128i odd = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(a, low), a),
                   _mm_cmpeq_epi8(_mm_min_epu8(b, low), b)),
      _mm_or_si128(_mm_cmpeq_epi8(a, others), _mm_cmpeq_epi8(b, others)));
  uint32_t m =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, marks))) |
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, marks))) << 16;
  return {m, static_cast<uint32_t>(_mm_movemask_epi8(odd))};
#else
  MarkScan scan{0, 0};
  for (int k = 0; k < 32; ++k) {
    char c = p[k];
    if (c == mark) scan.marks |= 1u << k;
    if (static_cast<uint8_t>(c) < 0x20 || c == other) scan.others |= 1u << k;
  }
  return scan;
#endif
}

}  // namespace common
