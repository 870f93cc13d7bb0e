/*
 * Checks the record layout, the padding and cutting of fields, the count from a file length and
 * the component rule. Records are built and encoded, then compared as strings or decoded again by
 * position. The expected records are spelled out by hand instead of using the layout constants, so
 * a changed offset or width makes a test fail.
 */
#include "conftable/conference_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace conftable {
namespace {

std::string Text(const EntryBytes& rec) {
  return std::string(rec.begin(), rec.end());
}

// Views record k in place, at byte k * 80, without copying: `file` must outlive the span and hold
// at least (k + 1) * 80 bytes, which is why the callers assert its size first.
std::span<const uint8_t, kEntrySize> RecordAt(const std::string& file,
                                              size_t k) {
  return std::span<const uint8_t, kEntrySize>(
      reinterpret_cast<const uint8_t*>(file.data()) + k * kEntrySize,
      kEntrySize);
}

TEST(ConferenceEntryTest, EncodesTheRecordLayout) {
  ConferenceEntry e = BuildConferenceEntry("Main Board", "C:\\PCB\\MAIN\\MSGS",
                                           7, /*echo=*/true, /*news=*/false);
  std::string expected = std::string("Main Board  ")  // 0: Name
                         + "C:\\PCB\\MAIN\\MSGS" +
                         std::string(14, ' ')    // 12: MsgBasePath
                         + "\x07"                // 42: ValueByte
                         + "\x01"                // 43: Flags, echo
                         + std::string(33, ' ')  // 44: filler
                         + "x\r\n";              // 77: end mark, CR LF
  ASSERT_EQ(expected.size(), 80u);
  EXPECT_EQ(Text(EncodeConferenceEntry(e)), expected);
}

TEST(ConferenceEntryTest, NameIsCutOrPaddedToTwelve) {
  EXPECT_EQ(BuildConferenceEntry("ABCDEFGHIJKL", "", 0, false, false).Name(),
            "ABCDEFGHIJKL");
  EXPECT_EQ(BuildConferenceEntry("ABCDEFGHIJKLMNO", "", 0, false, false).Name(),
            "ABCDEFGHIJKL");
  EXPECT_EQ(BuildConferenceEntry("", "", 0, false, false).Name(),
            std::string(12, ' '));
}

TEST(ConferenceEntryTest, FlagsAndValueByteSurviveLineEndBytes) {
  // A value byte of CR and flags that read as LF must not split the record.
  ConferenceEntry a = BuildConferenceEntry("ONE", "A", 0x0D, false, true);
  ConferenceEntry b = BuildConferenceEntry("TWO", "B", 0x0A, true, true);
  // Record 1 has an LF at byte 122 (80 + 42), so splitting at line ends would break it in two; by
  // position, records 1 and 2 start at 80 and 160.
  std::string file = Text(EncodeConferenceEntry(a)) +
                     Text(EncodeConferenceEntry(b)) +
                     Text(EncodeConferenceEntry(a));
  ASSERT_EQ(file.size(), 240u);
  EXPECT_EQ(ConferenceCount(file.size()), 3);

  ConferenceEntry second = DecodeConferenceEntry(RecordAt(file, 1));
  EXPECT_EQ(second.Name(), "TWO         ");
  EXPECT_EQ(second.ValueByte(), 0x0A);
  EXPECT_EQ(second.Flags(), kFlagEcho | kFlagNews);
  ConferenceEntry third = DecodeConferenceEntry(RecordAt(file, 2));
  EXPECT_EQ(third.Name(), "ONE         ");
  EXPECT_EQ(third.ValueByte(), 0x0D);
  EXPECT_TRUE(third.News());
  EXPECT_FALSE(third.Echo());
}

TEST(ConferenceEntryTest, DecodeKeepsFieldsAsStoredAndTrimsThePath) {
  // The "#" filler and the "?" end mark differ from what encoding writes, and decoding must accept
  // them. The path starts with two blanks, which stay in MsgBasePath and are dropped by
  // TrimmedPath.
  std::string rec = std::string("SUPPORT     ") + "  D:\\MSG\\SUP" +
                    std::string(18, ' ') + "\xff\x03" + std::string(33, '#') +
                    "?\r\n";
  ASSERT_EQ(rec.size(), 80u);
  ConferenceEntry e = DecodeConferenceEntry(RecordAt(rec, 0));
  EXPECT_EQ(e.Name(), "SUPPORT     ");
  EXPECT_EQ(e.MsgBasePath(), "  D:\\MSG\\SUP" + std::string(18, ' '));
  EXPECT_EQ(e.TrimmedPath(), "D:\\MSG\\SUP");
  EXPECT_EQ(e.ValueByte(), 0xFF);
  EXPECT_EQ(e.Flags(), 0x03);
}

TEST(ConferenceEntryTest, CountRoundsHalfToEven) {
  // Halves fall on odd multiples of 40: 40 bytes are 0.5 and give 0, 200 are 2.5 and give 2, 280
  // are 3.5 and give 4. 39 and 41 stand just beside a half.
  struct Case {
    uint64_t length;
    int64_t count;
  } cases[] = {{0, 0},   {39, 0},  {40, 0},  {41, 1},  {80, 1},    {119, 1},
               {120, 2}, {200, 2}, {240, 3}, {280, 4}, {8000, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(ConferenceCount(c.length), c.count) << "length " << c.length;
}

TEST(ComponentRuleTest, CutsEveryComponentInPlace) {
  // MESSAGES.DAT loses its extension because the rule counts positions and gives "." no meaning:
  // after the separator at 6, positions 7 to 14 stay and ".DAT" at 15 to 18 turns blank.
  struct Case {
    const char* path;
    const char* stored;  // before padding to 30
  } cases[] = {
      {"C:\\PCB\\MAIN\\MSGS", "C:\\PCB\\MAIN\\MSGS"},
      {"C:\\PCB\\MESSAGES.DAT", "C:\\PCB\\MESSAGES"},
      {"C:\\PCB\\CONFERENCE\\MSGS", "C:\\PCB\\CONFEREN  \\MSGS"},
      // Before the first separator nine characters survive (positions 0-8).
      {"ABCDEFGHIJKL", "ABCDEFGHI"},
      {"\\ABCDEFGHIJ", "\\ABCDEFGH"},
      {"D:/MSGS/LONGERNAME/X", "D:/MSGS/LONGERNA  /X"},
      // The first blank ends the scan: what follows is left alone.
      {"C:\\A B\\VERYLONGNAME", "C:\\A B\\VERYLONGNAME"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ConferenceEntry e = BuildConferenceEntry("", c.path, 0, false, false);
    std::string want(c.stored);
    want.resize(30, ' ');
    EXPECT_EQ(e.MsgBasePath(), want) << c.path;
  }
}

TEST(ComponentRuleTest, AppliesToTheCutField) {
  // 35 characters: the field keeps the first 30.
  std::string fits = "C:\\PCB\\MAIN\\MESSAGES\\CONF\\X12345678";
  ASSERT_EQ(fits.size(), 35u);
  EXPECT_EQ(BuildConferenceEntry("", fits, 0, false, false).MsgBasePath(),
            fits.substr(0, 30));
  // Here the rule then cuts the last component to 8 characters.
  std::string longLast = "C:\\X\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  ASSERT_EQ(longLast.size(), 35u);
  EXPECT_EQ(BuildConferenceEntry("", longLast, 0, false, false).MsgBasePath(),
            "C:\\X\\ABCDEFGH" + std::string(17, ' '));
}

}  // namespace
}  // namespace conftable
