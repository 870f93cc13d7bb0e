// The three record layouts against a real board's message base (see
// testdata/sample_base/SOURCE.txt) and against values a test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_header.h"

namespace velt {
namespace {

// The environment variable wins over the directory set at build time. A file that cannot be opened
// gives an empty string.
std::string ReadSample(const std::string& name) {
  const char* src = std::getenv("VELT_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : VELT_DEFAULT_SOURCE_DIR) +
                       "/processor/stores/testdata/sample_base/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Record n, counted from 1, as a view into `file`: the string has to outlive the span, so pass a
// named one and not a temporary.
std::span<const uint8_t, kBaseRecordSize> Record(const std::string& file,
                                                 int n) {
  return std::span<const uint8_t, kBaseRecordSize>(
      reinterpret_cast<const uint8_t*>(file.data()) + (n - 1) * 128, 128);
}

TEST(MessageBaseRecords, DecodeTheSampleBase) {
  std::string base = ReadSample("test");
  std::string ndx = ReadSample("test.ndx");
  // Nine records: the header and four messages of two records each. The index has room for 4096
  // entries. These checks stop the test before a record is read from a missing sample.
  ASSERT_EQ(base.size(), 1152u);
  ASSERT_EQ(ndx.size(), 16384u);

  MessageBaseHeader h = DecodeMessageBaseHeader(Record(base, 1));
  EXPECT_EQ(h.HighestMsg, 4);
  EXPECT_EQ(h.LowestMsg, 1);
  EXPECT_EQ(h.ActiveMsgs, 4);
  EXPECT_EQ(h.Reserved12, (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0xA0}));
  EXPECT_EQ(h.LockField, "      ");
  EXPECT_FALSE(h.Locked());

  // Entry k belongs to message lowest + k - 1 and names its header record.
  const double records[] = {2, 4, 6, 8};
  for (int k = 1; k <= 4; ++k) {
    // Entry k starts at byte (k - 1) * 4, so entry 3 is at byte 8 and names record 6.
    IndexEntry e = DecodeIndexEntry(std::span<const uint8_t, 4>(
        reinterpret_cast<const uint8_t*>(ndx.data()) + (k - 1) * 4, 4));
    EXPECT_EQ(e.HeaderRecord, records[k - 1]) << k;
    EXPECT_TRUE(e.Present());
    MessageHeader m =
        DecodeMessageHeader(Record(base, static_cast<int>(e.HeaderRecord)));
    EXPECT_EQ(m.MsgNumber, k);
    EXPECT_EQ(m.RecordCount, 2);
    EXPECT_EQ(m.ActiveFlag, kActiveMessage);
    EXPECT_EQ(m.EchoFlag, ' ');
  }
  // Byte 16 is where entry 5 starts, the first one with no message behind it.
  IndexEntry fifth = DecodeIndexEntry(std::span<const uint8_t, 4>(
      reinterpret_cast<const uint8_t*>(ndx.data()) + 16, 4));
  EXPECT_FALSE(fifth.Present());

  // Record 6 is the header of message 3. The text fields come back at full width with their
  // trailing blanks, so a caller that compares names has to allow for them.
  MessageHeader m3 = DecodeMessageHeader(Record(base, 6));
  EXPECT_EQ(m3.Status, '$');
  EXPECT_EQ(m3.Date, "04-05-24");
  EXPECT_EQ(m3.Time, "22:21");
  EXPECT_EQ(m3.FromField, "SYSOP                    ");
  EXPECT_EQ(m3.ToField, "ALL                      ");
  EXPECT_EQ(m3.Subject, "Another message          ");
  EXPECT_EQ(m3.Password, "GROUPPW     ");
  EXPECT_EQ(m3.RefNumber, 0);

  MessageHeader m4 = DecodeMessageHeader(Record(base, 8));
  EXPECT_EQ(m4.RefNumber, 2);  // a reply to message 2
}

TEST(MessageBaseRecords, EncodeGivesBackEveryByteOfTheSample) {
  // Fields this system does not interpret (the board's reply information
  // in message 2, bytes 122-126 written as zeros there) survive a decode
  // and encode unchanged.
  std::string base = ReadSample("test");
  BaseRecordBytes out{};
  ASSERT_TRUE(
      EncodeMessageBaseHeader(DecodeMessageBaseHeader(Record(base, 1)), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), base.substr(0, 128));
  for (int rec : {2, 4, 6, 8}) {
    // The filler makes a byte the encoder fails to write show up as a difference; zeros could hide
    // it.
    out.fill(0xEE);
    ASSERT_TRUE(
        EncodeMessageHeader(DecodeMessageHeader(Record(base, rec)), out));
    EXPECT_EQ(std::string(out.begin(), out.end()),
              base.substr((rec - 1) * 128, 128))
        << "record " << rec;
  }
}

TEST(MessageBaseRecords, EncodeCutsAndFillsTextFields) {
  MessageHeader m;
  m.Status = '*';
  m.MsgNumber = 100;
  m.RecordCount = 3;
  m.Date = "01-26-93";
  m.Time = "10:30:59";  // only HH:MM fits
  // One word too long for the 25 bytes of the field, so it is cut after TWENTY.
  m.ToField = "A NAME LONGER THAN TWENTY-FIVE";
  m.FromField = "SYSOP";
  m.Subject = "Hi";
  m.Password = "PW";
  m.EchoFlag = 'E';
  m.OriginMarker = '@';
  BaseRecordBytes out{};
  ASSERT_TRUE(EncodeMessageHeader(m, out));
  // The whole record in stored order, 128 bytes. The number 100 is 0.78125 * 2^7 in MBF, which
  // gives the bytes 00 00 48 87. Strings with zero bytes are built with an explicit length, or
  // they would end at the first zero. "\xE1" and "E" are separate literals because the E would
  // otherwise be read as one more hex digit.
  std::string expected = std::string("*") + std::string("\x00\x00\x48\x87", 4) +
                         std::string(4, '\0') + "\x03" + "01-26-93" + "10:30" +
                         "A NAME LONGER THAN TWENTY" + std::string(10, '\0') +
                         "SYSOP" + std::string(20, ' ') + "Hi" +
                         std::string(23, ' ') + "PW" + std::string(10, ' ') +
                         "\xE1"
                         "E" +
                         std::string(" \0\0\0\0", 5) + "@";
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);

  // The form the append writes from: the same bytes, its names raised.
  NewMessageHeader n;
  n.Status = '*';
  n.MsgNumber = 100;
  n.RecordCount = 3;
  n.Date = m.Date;
  n.Time = m.Time;
  // Lower case here and in the sender must come out as the capitals in `expected`, while the
  // subject "Hi" keeps its case.
  n.ToField = "a name longer than twenty-five";
  n.FromField = "SysOp";
  n.Subject = "Hi";
  n.Password = "PW";
  n.EchoFlag = 'E';
  n.OriginMarker = '@';
  BaseRecordBytes fromViews;
  // Filled with ones, so that the zero bytes of the record have to be written by the encoder too.
  fromViews.fill(0xFF);
  ASSERT_TRUE(EncodeMessageHeader(n, fromViews));
  EXPECT_EQ(std::string(fromViews.begin(), fromViews.end()), expected);
  // Only a-z are raised, in all 25 bytes of a name.
  n.FromField = "`az{\xE1\x80@Zq0123456789abcdefghijkl";
  ASSERT_TRUE(EncodeMessageHeader(n, fromViews));
  // Bytes 58 to 82 are the sender's field. The characters next to a and z in the code table, ` and
  // {, stay as they are, and so do the bytes above 127. The 25 bytes end at F, so the rest of the
  // text is cut.
  EXPECT_EQ(std::string(fromViews.begin() + 58, fromViews.begin() + 83),
            "`AZ{\xE1\x80@ZQ0123456789ABCDEF");
}

TEST(MessageBaseRecords, NumbersTooLargeForMbfAreRefused) {
  MessageBaseHeader h;
  // The largest MBF single is about 1.7e38, so 1e39 does not fit.
  h.HighestMsg = 1e39;
  BaseRecordBytes out{};
  EXPECT_FALSE(EncodeMessageBaseHeader(h, out));
  MessageHeader m;
  m.MsgNumber = 1e39;
  EXPECT_FALSE(EncodeMessageHeader(m, out));
  // An index entry is one number, so its encoder refuses by the same limit as the two record
  // encoders.
  std::array<uint8_t, 4> e{};
  EXPECT_FALSE(EncodeIndexEntry(IndexEntry{1e39}, e));
}

}  // namespace
}  // namespace velt
