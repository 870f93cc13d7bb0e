#include "common/byte_words.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// Every byte value at every place of a word and of the tail, in texts
// short of sixteen bytes and longer (a name field is 25), copied and
// raised in place: the word and sixteen-byte steps must treat each byte as
// the byte-by-byte rule does.
TEST(ByteWords, EveryByteAtEveryPlaceAsByteByByte) {
  for (size_t length : {11, 16, 25, 40}) {
    for (int c = 0; c < 256; ++c) {
      for (size_t at = 0; at < length; ++at) {
        std::string text(length, 'a');
        text[1] = '\xFF';
        text[at] = static_cast<char>(c);
        std::string expected = text;
        for (char& x : expected)
          if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        std::string raised(text.size(), '\0');
        CopyRaised(raised.data(), text.data(), text.size());
        ASSERT_EQ(raised, expected) << "byte " << c << " at " << at;
        std::string inPlace = text;
        CopyRaised(inPlace.data(), inPlace.data(), inPlace.size());
        ASSERT_EQ(inPlace, expected) << "byte " << c << " at " << at;
        ASSERT_EQ(HasControlByte(text), c < 0x20)
            << "byte " << c << " at " << at;
      }
    }
  }
}

TEST(ByteWords, BlankTailFromEveryPlaceAsByteByByte) {
  // Bytes that differ from a blank in one bit only, at every place before
  // tails of every length.
  for (char last : {'x', '\0', '\xA0', '!', '\x30'}) {
    for (size_t head = 0; head < 20; ++head) {
      for (size_t blanks = 0; blanks < 20; ++blanks) {
        std::string text = std::string(head, 'h');
        if (head > 0) text.back() = last;
        text += std::string(blanks, ' ');
        size_t expected = text.find_last_not_of(' ');
        expected = expected == std::string::npos ? 0 : expected + 1;
        ASSERT_EQ(BlankTailStart(text), expected)
            << head << " + " << blanks << " blanks";
      }
    }
  }
}

// Every length a last block may need, with guard bytes around the piece:
// the copy and the blanks cover the piece exactly.
TEST(ByteWords, ShortCopiesAndBlanksCoverThePieceExactly) {
  for (size_t n = 0; n <= 130; ++n) {
    std::string from(n + 32, '\0');
    for (size_t k = 0; k < from.size(); ++k)
      from[k] = static_cast<char>('a' + k % 26);
    std::string to(n + 32, '#');
    CopyShort(to.data() + 16, from.data() + 16, n);
    ASSERT_EQ(to,
              std::string(16, '#') + from.substr(16, n) + std::string(16, '#'))
        << n;
    BlankShort(to.data() + 16, n);
    ASSERT_EQ(to,
              std::string(16, '#') + std::string(n, ' ') + std::string(16, '#'))
        << n;
  }
}

// Every byte value at places all over a step, with and without the other
// byte: the copy, the marks and what the scan saw as byte by byte.
template <bool kWithOther>
void CheckCopyScan() {
  constexpr size_t kStep = MarkCopyScan<kWithOther>::kStep;
  for (int c = 0; c < 256; ++c) {
    for (size_t at = 0; at < kStep; at += 7) {
      std::string bytes(2 * kStep, 'a');
      bytes[kStep - 1] = '\xE3';
      bytes[kStep + at] = static_cast<char>(c);
      std::string copy(2 * kStep, '\0');
      MarkCopyScan<kWithOther> scan('\xE3', '[');
      uint64_t first = scan.Step(bytes.data(), copy.data());
      ASSERT_EQ(first, uint64_t{1} << (kStep - 1));
      ASSERT_FALSE(scan.SawOthers());
      uint64_t marks = scan.Step(bytes.data() + kStep, copy.data() + kStep);
      ASSERT_EQ(copy, bytes);
      uint64_t expected = c == 0xE3 ? uint64_t{1} << at : 0;
      ASSERT_EQ(marks, expected) << "byte " << c << " at " << at;
      bool other = c < 0x20 || (kWithOther && c == '[');
      ASSERT_EQ(scan.SawOthers(), other) << "byte " << c << " at " << at;
    }
  }
}

TEST(ByteWords, CopyScanAsByteByByte) {
  CheckCopyScan<false>();
  CheckCopyScan<true>();
}

}  // namespace
}  // namespace common
