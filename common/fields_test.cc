/*
 * Checks the record fields, text helpers and little-endian integers against small literal values.
 */
#include "common/fields.h"

#include <gtest/gtest.h>

#include <vector>

namespace common {
namespace {

TEST(Fields, PutCutsOrPadsAndGetKeepsBlanks) {
  std::vector<uint8_t> rec(10, 'x');
  PutField(rec, 2, 5, "AB");
  EXPECT_EQ(GetField(rec, 0, 10), "xxAB   xxx");
  // The longer text is cut at 5 characters, and the x bytes on both sides must survive.
  PutField(rec, 2, 5, "ABCDEFGH");
  EXPECT_EQ(GetField(rec, 0, 10), "xxABCDExxx");
}

TEST(Fields, TextHelpers) {
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(PadLeft("12", 5), "   12");
  EXPECT_EQ(PadLeft("1234567", 3), "123");
  // The braces and the byte E9 lie outside a-z and stay.
  EXPECT_EQ(Upper("abz{AZ}\xe9"), "ABZ{AZ}\xe9");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(TrimRightSpace("a \t\r\n"), "a");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Fields, Int32LittleEndian) {
  uint8_t b[4];
  PutInt32LE(b, -2);
  // -2 is FFFFFFFE, so its lowest byte comes first.
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(GetInt32LE(b), -2);
  PutInt32LE(b, 0x01020304);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(GetInt32LE(b), 0x01020304);
}

}  // namespace
}  // namespace common
