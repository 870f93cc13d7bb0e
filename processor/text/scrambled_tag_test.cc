// Scrambled tag lines, decoded with a key made up for these tests (the key
// of the software that writes them is a setting, not known here).
#include "processor/text/scrambled_tag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "processor/text/split_text.h"
#include "processor/text/tag_lines.h"

namespace velt {
namespace {

// Bytes 0x01-0x7F, so that scrambled text (below 128) has every byte at
// 128 or above, as the decoder expects.
std::string TestKey() {
  std::string key;
  for (size_t k = 1; k <= kScrambleKeyLength; ++k)
    key += static_cast<char>(1 + (k * 29) % 127);
  return key;
}

std::string Scrambled(const std::string& plain, const std::string& key) {
  std::string s = plain;
  for (size_t k = 0; k < s.size(); ++k)
    s[k] = static_cast<char>(static_cast<uint8_t>(s[k]) ^
                             static_cast<uint8_t>(key[k]) ^ 0x80);
  return s;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (char c : bytes) {
    s += digits[static_cast<uint8_t>(c) >> 4];
    s += digits[static_cast<uint8_t>(c) & 15];
  }
  return s;
}

constexpr TextFlag kSeen{'\xFA', 25, 14};
constexpr TextFlag kDecoded{'\xFB', 25, 30};

TEST(ScrambledTag, DecodesThePartAfterTheMarks) {
  const std::string key = TestKey();
  const std::string plain = "Board Name * Somewhere, Earth";
  struct Case {
    const char* name;
    std::string head;  // what stays as it is
    std::string part;  // what is decoded
  };
  const Case cases[] = {
      // 0xFA at 8, the part starts behind the 0xFE at 9.
      {"after 0xFE", " * Rose\xFA\xFE", Scrambled(plain, key)},
      // 0xFA at 10, no 0xFE: the part starts behind the two blanks at 11.
      {"after two blanks", " * Board \xFA  ", Scrambled(plain, key)},
      // Two blanks before the first 0xFE: the earlier start wins, and the
      // 0xFE is decoded with the rest.
      {"two blanks before 0xFE", " * Abcd\xFA  ", "\xC1\xFE\xC2\xC3"},
      // 0xFA at the last place that qualifies, 14.
      {"0xFA at 14", " * Long Names\xFA\xFE", Scrambled(plain, key)},
  };
  for (const Case& c : cases) {
    std::string line = c.head + c.part;
    TextFlags flags;
    EXPECT_TRUE(DecodeScrambledTag(line, key, flags)) << c.name;
    EXPECT_EQ(line, c.head + Scrambled(c.part, key) + "|") << c.name;
    EXPECT_EQ(flags, (TextFlags{kSeen, kDecoded})) << c.name;
  }
}

TEST(ScrambledTag, LinesThatDoNotQualify) {
  const std::string key = TestKey();
  const std::string part = Scrambled("Board Name", key);
  struct Case {
    const char* name;
    std::string line;
    TextFlags flags;
  };
  const Case cases[] = {
      {"no 0xFA", " * Rose \xFE" + part, {}},
      {"0xFA at 7", " * Ros\xFA\xFE" + part, {}},
      {"0xFA at 15", " * Long Namesx\xFA\xFE" + part, {}},
      {"0xFA before 6 only", " *\xFA Rose \xFE" + part, {}},
      {"a plain byte inside the part",
       " * Rose\xFA\xFE" + part.substr(0, 3) + "x" + part.substr(3),
       {kSeen}},
      {"no 0xFE and no two blanks", " * Rose\xFA" + part, {kSeen}},
      // The two blanks end the line: nothing follows them to decode.
      {"empty part", " * Board \xFA  ", {kSeen}},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    TextFlags flags;
    EXPECT_FALSE(DecodeScrambledTag(line, key, flags)) << c.name;
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
  }
}

TEST(ScrambledTag, OnlyTheLastCharacterNeedNotBeHigh) {
  const std::string key = TestKey();
  std::string line = " * Rose\xFA\xFE" + Scrambled("Name", key) + "x";
  TextFlags flags;
  ASSERT_TRUE(DecodeScrambledTag(line, key, flags));
  // The last character is decoded too, whatever it becomes.
  EXPECT_EQ(line, std::string(" * Rose\xFA\xFE") + "Name" +
                      static_cast<char>('x' ^ key[4] ^ 0x80) + "|");
}

TEST(ScrambledTag, APartLongerThanTheKeyKeepsItsLastCharacter) {
  // 0xFE at 6 starts the part at 7; in a line of 79 it has 73 characters,
  // one more than the key. The 0xFA at 8 lies inside the part.
  const std::string key = TestKey();
  std::string part;
  for (int k = 0; k < 73; ++k) part += static_cast<char>(0x80 + k);
  part[1] = '\xFA';
  std::string line = " * ZK\xFE" + part;
  ASSERT_EQ(line.size(), 79u);
  std::string expected = " * ZK\xFE";
  for (size_t k = 0; k < 72; ++k)
    expected += static_cast<char>(static_cast<uint8_t>(part[k]) ^
                                  static_cast<uint8_t>(key[k]) ^ 0x80);
  expected += part[72];
  expected += '|';
  TextFlags flags;
  ASSERT_TRUE(DecodeScrambledTag(line, key, flags));
  EXPECT_EQ(line, expected);
}

TEST(ScrambledTag, KeyFromItsSetting) {
  const std::string key = TestKey();
  EXPECT_EQ(ParseScrambleKey(Hex(key)), key);
  std::string upper = Hex(key);
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(ParseScrambleKey("  " + upper + " "), key);
  EXPECT_EQ(ParseScrambleKey(std::string(144, '0')), std::string(72, '\0'));

  EXPECT_FALSE(ParseScrambleKey(""));
  EXPECT_FALSE(ParseScrambleKey(Hex(key).substr(2)));  // 71 bytes
  EXPECT_FALSE(ParseScrambleKey(Hex(key) + "00"));     // 73 bytes
  EXPECT_FALSE(ParseScrambleKey("g" + Hex(key).substr(1)));
  EXPECT_FALSE(ParseScrambleKey(key));  // the bytes themselves
  EXPECT_FALSE(
      ParseScrambleKey(Hex(key).substr(0, 70) + " " + Hex(key).substr(71)));
}

TEST(ScrambledTag, TheTagStepRepairsOnlyWithFixZkAndAKey) {
  const std::string key = TestKey();
  const std::string head = " * Rose\xFA\xFE";
  const std::string scrambled = head + Scrambled("My Board", key);
  struct Case {
    const char* name;
    bool fixZk;
    std::string key;
    bool decoded;
  };
  const Case cases[] = {
      {"on with a key", true, key, true},
      {"on without a key", true, "", false},
      {"on with a key of 71", true, key.substr(1), false},
      {"off with a key", false, key, false},
  };
  // With and without the tear line a host puts above its tag line.
  for (const Case& c : cases)
    for (std::string tear : {"", "---\xE3"}) {
      MessageLines lines;
      SplitText("Hello\xE3" + tear + scrambled + "\xE3", false, lines);
      char mark = '*';
      TagCounters counters{.origin = 0, .zkTagCount = 7};
      TextFlags flags = ProcessTagLines(lines, mark,
                                        {.tagLine = " * T",
                                         .versionBracket = "[V]",
                                         .fixZkTags = c.fixZk,
                                         .scrambleKey = c.key},
                                        counters);
      ASSERT_EQ(lines.count, 3) << c.name;
      EXPECT_EQ(lines.line[3], c.decoded ? head + "My Board|" : scrambled)
          << c.name;
      EXPECT_EQ(counters.zkTagCount, c.decoded ? 8 : 7) << c.name;
      EXPECT_EQ(flags, c.decoded ? (TextFlags{kSeen, kDecoded}) : TextFlags{})
          << c.name;
    }
}

}  // namespace
}  // namespace velt
