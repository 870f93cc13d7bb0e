/*
 * Pins the byte layout of pointer records by encoding known values, comparing the exact text, then
 * overwriting single bytes or fields and checking what the readers make of them. Decoding is
 * expected to give a number for whatever it finds, while IsSoundPointerRecord must refuse the same
 * kind of damage. IsPointerRecordFile is tested on whole files, joined from good, damaged and
 * old-style pieces. The last test covers the parser of the older free-length lines.
 */
#include "processor/pointers/pointer_record.h"

#include <gtest/gtest.h>

#include "processor/pointers/old_pointer_line.h"

namespace velt {
namespace {

TEST(PointerRecord, NumberFieldsStayReadableAndSevenWide) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The limits follow from seven columns: 999999 still has room for its leading blank, 1000000
  // fills the field without it, and 12345678 stops at 9999999. A minus sign takes a column too, so
  // the lowest value is -999999.
  const Case cases[] = {
      {0, "      0"},        {-2, "     -2"},      {250, "    250"},
      {999999, " 999999"},   {1000000, "1000000"}, {9999999, "9999999"},
      {12345678, "9999999"}, {-999999, "-999999"}, {-1000000, "-999999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberField(c.value), c.text) << c.value;
}

TEST(PointerRecord, EncodeAndDecode) {
  PointerRecord r = NewPointerRecord("Echo Talk   ");
  PointerRecordBytes bytes = EncodePointerRecord(r);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "Echo Tal     -2     -1     -1     -1 x\r\n");

  r.LastMessage = 999999;
  // 1000000 leaves no blank between this field and the one before it, so the decoder has to cut by
  // offset and not by separators.
  r.ImportedCount = r.LastMessage + 1;  // still reads back as what it is
  bytes = EncodePointerRecord(r);
  PointerRecord back = DecodePointerRecord(bytes);
  EXPECT_EQ(back.ConfName, "Echo Tal");
  EXPECT_EQ(back.LastMessage, 999999);
  EXPECT_EQ(back.ImportedCount, 1000000);
  EXPECT_EQ(back.ExportedCount, -1);
}

TEST(PointerRecord, DamagedFieldsReadAsZero) {
  // Cut by offset, the number fields are "garbage", "  12.6 ", " abcde" with one control byte, and
  // six control bytes with a blank. Only the second is a number, and 12.6 rounds to 13. The end
  // mark is wrong as well, which decoding does not mind.
  std::string text =
      "MAIN    garbage  12.6  abcde\x01\x02\x03\x04\x05\x06\x07 xyz\n";
  text.resize(40, '\0');
  PointerRecordBytes bytes;
  std::copy(text.begin(), text.end(), bytes.begin());
  PointerRecord r = DecodePointerRecord(bytes);
  EXPECT_EQ(r.LastMessage, 0);
  EXPECT_EQ(r.ImportedCount, 13);
  EXPECT_EQ(r.ExportedCount, 0);
  EXPECT_EQ(r.OriginCount, 0);
}

// The span only views the string, so the string must outlive it.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(PointerRecord, FormIsToldByMoreThanOneByte) {
  PointerRecordBytes enc = EncodePointerRecord(NewPointerRecord("A"));
  const std::string rec(enc.begin(), enc.end());
  std::string damaged = rec;
  // Offset 37 is the "x" of the end mark and offset 39, changed below, is its LF.
  damaged[37] = 'X';
  std::string endless = rec;
  endless[39] = ' ';
  // This line is 30 bytes long, so four of them make 120, a multiple of 40. The length alone would
  // let them pass as three records; the missing end marks must decide.
  const std::string old = "-2 )     -1      -1      -1 \r\n";
  struct Case {
    std::string file;
    bool records;
  } cases[] = {
      {rec, true},
      {rec + rec + rec, true},
      {rec + "torn", true},              // the first record decides
      {damaged + rec + rec, true},       // the others tell
      {damaged, true},                   // nothing says otherwise
      {damaged + rec + endless, false},  // a second record is damaged too
      {damaged + rec + "torn", false},   // not whole records
      {old + old + old + old, false},    // 120 bytes of old lines
      {old, false},
      {rec.substr(0, 39), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPointerRecordFile(AsBytes(c.file)), c.records) << c.file;
}

TEST(PointerRecord, SoundRecordsHaveTheirMarkAndNumbers) {
  // The name holds CR, LF, "x" and ")" on purpose, since none of these may count against a record.
  // The two numbers fill all seven columns.
  PointerRecord big = NewPointerRecord("\x01\r\nxx)");
  big.LastMessage = 1234567;
  big.OriginCount = -999999;
  PointerRecordBytes good = EncodePointerRecord(big);
  EXPECT_TRUE(IsSoundPointerRecord(good));
  // Offsets 36, 37 and 39 hit the end mark. The others hit number fields: 8 and 14 are the first
  // and last digit of 1234567, 19 turns "-1" into "--1", 21 replaces the digit after the minus,
  // and 35 is the last digit of -999999.
  struct Case {
    size_t at;
    char byte;
  } damage[] = {{37, 'X'}, {36, '.'}, {39, 0},   {8, 'a'},
                {14, ' '}, {19, '-'}, {21, '.'}, {35, '+'}};
  for (const Case& c : damage) {
    PointerRecordBytes bad = good;
    bad[c.at] = static_cast<uint8_t>(c.byte);
    EXPECT_FALSE(IsSoundPointerRecord(bad)) << c.at;
  }
  // A field of blanks holds no number.
  PointerRecordBytes blank = good;
  std::fill(blank.begin() + 15, blank.begin() + 22, ' ');
  EXPECT_FALSE(IsSoundPointerRecord(blank));
}

TEST(OldPointerLine, ReadsThePointerAndTheThreeColumns) {
  struct Case {
    const char* line;
    OldPointerLine expected;
  };
  // Columns missing at the end read as 0. In the last case 33 is expected twice, as the pointer
  // and as the imported count.
  const Case cases[] = {
      {"-2 )     -1      -1      -1 ", {-2, -1, -1, -1}},
      {" 120 )      5        3        1 ", {120, 5, 3, 1}},
      {" 77)       12       0        4", {77, 12, 0, 4}},
      {" 9 )  5", {9, 5, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"junk", {0, 0, 0, 0}},
      // Without ")" the columns start at the beginning of the line.
      {"       33       44", {33, 33, 44, 0}},
  };
  for (const Case& c : cases) {
    OldPointerLine r = ParseOldPointerLine(c.line);
    EXPECT_EQ(r.pointer, c.expected.pointer) << c.line;
    EXPECT_EQ(r.imported, c.expected.imported) << c.line;
    EXPECT_EQ(r.exported, c.expected.exported) << c.line;
    EXPECT_EQ(r.originated, c.expected.originated) << c.line;
  }
}

}  // namespace
}  // namespace velt
