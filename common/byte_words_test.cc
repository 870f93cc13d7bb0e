#include "common/byte_words.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// Every byte value at every place of a word and of the tail: the word
// steps must treat each byte as the byte-by-byte rule does.
TEST(ByteWords, EveryByteAtEveryPlaceAsByteByByte) {
  for (int c = 0; c < 256; ++c) {
    for (size_t at = 0; at < 11; ++at) {
      std::string text(11, 'a');
      text[1] = '\xFF';
      text[at] = static_cast<char>(c);
      std::string raised(text.size(), '\0');
      CopyRaised(raised.data(), text.data(), text.size());
      std::string expected = text;
      for (char& x : expected)
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
      ASSERT_EQ(raised, expected) << "byte " << c << " at " << at;
      ASSERT_EQ(HasControlByte(text), c < 0x20) << "byte " << c << " at " << at;
    }
  }
}

}  // namespace
}  // namespace common
