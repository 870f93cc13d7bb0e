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

TEST(ByteWords, ScanOfThirtyTwoAsByteByByte) {
  for (int c = 0; c < 256; ++c) {
    for (size_t at = 0; at < 32; at += 5) {
      std::string bytes(32, 'a');
      bytes[31] = '\xE3';
      bytes[at] = static_cast<char>(c);
      MarkScan scan = ScanThirtyTwo(bytes.data(), '\xE3', '[');
      uint32_t marks = 0, others = 0;
      for (size_t k = 0; k < 32; ++k) {
        if (bytes[k] == '\xE3') marks |= 1u << k;
        if (static_cast<uint8_t>(bytes[k]) < 0x20 || bytes[k] == '[')
          others |= 1u << k;
      }
      ASSERT_EQ(scan.marks, marks) << "byte " << c << " at " << at;
      ASSERT_EQ(scan.others != 0, others != 0) << "byte " << c << " at " << at;
    }
  }
}

}  // namespace
}  // namespace common
