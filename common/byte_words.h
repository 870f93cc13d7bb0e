// Tests, copies and changes of text taken eight or more bytes at a time,
// for the steps every message passes through (its text split and packed,
// its names raised). Each byte of a word is looked at on its own: no carry
// or borrow crosses into the next byte where the result depends on it.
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

// Copies of a few dozen bytes, as the text steps make for a message's
// last block: sixteen at a time, the last sixteen ending where the piece
// ends, so nothing past it is read or written. The compiler would make a
// copy whose length it can bound a string instruction, which takes a step
// per word.
inline void CopyShort(char* to, const char* from, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    size_t k = 0;
    for (; k + 16 < n; k += 16)
      _mm_storeu_si128(
          reinterpret_cast<__m128i*>(to + k),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(to + n - 16),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16)));
    return;
  }
#endif
  // Below sixteen: two words of eight, four or one byte, which may overlap.
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    for (size_t k = 0; k < n; ++k) to[k] = from[k];
  }
}

// The same for `n` blanks.
inline void BlankShort(char* to, size_t n) {
  static constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (; n > 16; n -= 16, to += 16) CopyShort(to, kBlanks, 16);
  CopyShort(to, kBlanks, n);
}

// A text copied 64 bytes at a time for a split at a mark byte, looked at
// as it goes: each step tells where the mark falls in the bytes it copied,
// and the scan remembers whether any byte so far was below 0x20 or, with
// `kWithOther`, was the other byte given. The split asks about those only
// once per text, so they are gathered, not told step by step.
template <bool kWithOther>
class MarkCopyScan {
 public:
  static constexpr size_t kStep = 64;

  MarkCopyScan(char mark, char other)
#if defined(__SSE2__)
      : mark_(_mm_set1_epi8(mark)),
        other_(_mm_set1_epi8(other)),
        least_(_mm_set1_epi8(-1)),
        others_(_mm_setzero_si128())
#else
      : mark_(mark),
        other_(other)
#endif
  {
  }

  // Copies the kStep bytes at `in` to `out`; bit k is set when byte k is
  // the mark.
  uint64_t Step(const char* in, char* out) {
#if defined(__SSE2__)
    // Written out four times: the compiler does not unroll the loop.
    return Sixteen(in, out, 0) | Sixteen(in, out, 1) << 16 |
           Sixteen(in, out, 2) << 32 | Sixteen(in, out, 3) << 48;
#else
    uint64_t marks = 0;
    for (size_t k = 0; k < kStep; ++k) {
      char c = in[k];
      out[k] = c;
      if (c == mark_) marks |= uint64_t{1} << k;
      if (static_cast<uint8_t>(c) < 0x20 || (kWithOther && c == other_))
        seen_ = true;
    }
    return marks;
#endif
  }

  bool SawOthers() const {
#if defined(__SSE2__)
    // 0x20 minus the least byte, kept at 0, is not 0 for one below 0x20.
    __m128i low = _mm_subs_epu8(_mm_set1_epi8(0x20), least_);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(low, others_),
                                            _mm_setzero_si128())) != 0xFFFF;
#else
    return seen_;
#endif
  }

 private:
#if defined(__SSE2__)
  uint64_t Sixteen(const char* in, char* out, int k) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in) + k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + k, a);
    // The least byte at each place is kept, and looked at once.
    least_ = _mm_min_epu8(least_, a);
    if constexpr (kWithOther)
      others_ = _mm_or_si128(others_, _mm_cmpeq_epi8(a, other_));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, mark_)));
  }

  __m128i mark_, other_, least_, others_;
#else
  char mark_, other_;
  bool seen_ = false;
#endif
};

}  // namespace common
