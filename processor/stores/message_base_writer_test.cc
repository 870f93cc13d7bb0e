/*
 * Appends messages to bases seeded in a test host and compares the resulting files byte for byte
 * with records spelled out here, not built by the encoder under test. The expected places follow
 * from the seeded header: the number is highest plus 1, the index entry is number minus lowest
 * plus 1, and the record is the first whole one past the end of the file. AppendMessage starts a
 * fresh writer on each call, while the tests about state kept between appends hold one writer
 * throughout. Times that are not given come from the host's clock, 01-26-1993 10:30.
 */
#include "processor/stores/message_base_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "processor/core/run_end.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::BaseHeaderBytes;
using testing::Mbf;
using testing::TestHost;
using testing::WriteBase;

// Filled to exactly 128 bytes, so it appears in the base unchanged and can be compared without
// padding.
const std::string kBlock = [] {
  std::string b = "Line one\xE3Line two\xE3";
  b.resize(128, ' ');
  return b;
}();

// The span in m views blocks, so blocks is declared first and is built before the constructor
// hands it on. A copy's span would still view the original's blocks.
struct Message {
  std::vector<std::string> blocks{kBlock};
  MessageToStore m;

  explicit Message(const std::string& path)
      : m(NetworkMessage(path, "Sysop", "all", "Hello", blocks)) {
    // Fixed values keep the expected record independent of the host's clock.
    m.date = "01-20-93";
    m.time = "09:15";
  }
};

// Appends through a writer of its own.
double AppendMessage(Core& core, MessageToStore& m) {
  // The writer ends with the call, so no open base, measured length or remembered header carries
  // over to the next one.
  MessageBaseWriter writer(core);
  return writer.Append(m);
}

// The header record this system writes, spelled out field by field.
std::string MessageRecord(double number, char status, const std::string& date,
                          const std::string& time, const std::string& subject,
                          int records) {
  // Cuts as well as fills: a text longer than its field loses its tail, and the record stays 128
  // bytes.
  auto pad = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  // The names are in upper case although the message gives "Sysop" and "all". The literal is split
  // after \xE1 because the E would otherwise be read as another hex digit, and the length 5 keeps
  // the zero bytes that would end a plain C string.
  return std::string(1, status) + Mbf(number) + std::string(4, '\0') +
         std::string(1, static_cast<char>(records)) + pad(date, 8) +
         pad(time, 5) + pad("ALL", 25) + std::string(10, '\0') +
         pad("SYSOP", 25) + pad(subject, 25) + pad("", 12) +
         "\xE1"
         "E" +
         std::string(" \0\0\0\0", 5) + "@";
}

std::string IndexWith(int entries, int slot, double record) {
  // Four bytes an entry, counted from 1: slot 2 fills bytes 4 to 7, and the other entries stay
  // zero.
  std::string ndx(static_cast<size_t>(entries) * 4, '\0');
  ndx.replace(static_cast<size_t>(slot - 1) * 4, 4, Mbf(record));
  return ndx;
}

// With highest and lowest both 0 the message is number 1 in entry 1 - 0 + 1 = 2, so entry 1 stays
// zero. Its header is record 2, since the base header is record 1.
TEST(AppendMessage, FirstMessageIntoAnEmptyBase) {
  TestHost t;
  WriteBase(t, "MSGS/MAIN", 0, 0, 1000);
  Message msg("MSGS\\MAIN");
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 1);

  EXPECT_EQ(t.ReadFile("MSGS/MAIN"),
            BaseHeaderBytes(1, 0, 1) +
                MessageRecord(1, ' ', "01-20-93", "09:15", "Hello", 2) +
                kBlock);
  EXPECT_EQ(t.ReadFile("MSGS/MAIN.ndx"), IndexWith(1000, 2, 2));
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

// Message 251 would need entry 251 - 100 + 1 = 152, one past the 151 there are. In SLOW mode the
// refusal leaves "LOCKED" in the header, with the numbers and the index as they were.
TEST(AppendMessage, FullIndexRefusesTheMessageAndKeepsTheBaseLocked) {
  TestHost t;
  WriteBase(t, "MSGS/B", 250, 100, 151, "      ", 151);
  Message msg("MSGS\\B");
  msg.m.lockMode = kSlowMode;
  EXPECT_EQ(AppendMessage(t.core(), msg.m), -1);
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  MessageBase MAX: MSGS\\B (LOCKING it) \r\n");
  EXPECT_NE(
      t.screen.History().find("MessageBase cannot take any more messages!"),
      std::string::npos);
  EXPECT_EQ(t.ReadFile("MSGS/B"), BaseHeaderBytes(250, 100, 151, "LOCKED"));
  EXPECT_EQ(t.ReadFile("MSGS/B.ndx"), std::string(151 * 4, '\0'));
}

// The same base with 152 entries: message 251 takes the last one, which pins the limit exactly. In
// FAST mode the lock field stays blank.
TEST(AppendMessage, OneMoreIndexEntryTakesMessage251) {
  TestHost t;
  WriteBase(t, "MSGS/B", 250, 100, 152, "      ", 151);
  Message msg("MSGS\\B");
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 251);
  EXPECT_EQ(t.ReadFile("MSGS/B"),
            BaseHeaderBytes(251, 100, 152) +
                MessageRecord(251, ' ', "01-20-93", "09:15", "Hello", 2) +
                kBlock);
  EXPECT_EQ(t.ReadFile("MSGS/B.ndx"), IndexWith(152, 152, 2));
}

TEST(AppendMessage, StatusSubjectDateAndTime) {
  struct Case {
    std::string status, subject, date, time;
    char storedStatus;
    std::string storedSubject, handedDate, handedTime;
  };
  // "+" is stored as "*" and "-" as a blank, while other status characters pass through. In the
  // last row a date with a leading blank and a time that is a control character are replaced just
  // like empty ones.
  const Case cases[] = {
      {"+", "Hi", "01-20-93", "09:15", '*', "Hi", "01-20-93", "09:15"},
      {"-", "Hi", "01-20-93", "09:15", ' ', "Hi", "01-20-93", "09:15"},
      {"~", "Hi", "01-20-93", "09:15", '~', "Hi", "01-20-93", "09:15"},
      {"*", "A\tB\x1F", "01-20-93", "09:15", '*', "A.B.", "01-20-93", "09:15"},
      {" ", "Hi", "", "", ' ', "Hi", "01-26-93", "10:30:00"},
      {" ", "Hi", " 1-20-93", "\x01", ' ', "Hi", "01-26-93", "10:30:00"},
  };
  for (const Case& c : cases) {
    TestHost t;
    // Lowest one above highest is an empty base, not a damaged one: the first message is 1 in
    // entry 1 - 1 + 1 = 1.
    WriteBase(t, "B", 0, 1, 10);
    Message msg("B");
    msg.m.status = c.status;
    msg.m.subject = c.subject;
    msg.m.date = c.date;
    msg.m.time = c.time;
    ASSERT_EQ(AppendMessage(t.core(), msg.m), 1) << c.status << c.subject;
    EXPECT_EQ(msg.m.subject, c.storedSubject);
    EXPECT_EQ(msg.m.date, c.handedDate);
    EXPECT_EQ(msg.m.time, c.handedTime);
    // The caller gets the replaced time back with seconds, but the field holds only its first five
    // characters, so 10:30:00 is stored as 10:30.
    EXPECT_EQ(t.ReadFile("B").substr(128, 128),
              MessageRecord(1, c.storedStatus, c.handedDate,
                            c.handedTime.substr(0, 5), c.storedSubject, 2))
        << c.status << c.subject;
    // Entry 1 belongs to message lowest + 0 = 1.
    EXPECT_EQ(t.ReadFile("B.ndx").substr(0, 4), Mbf(2));
  }
}

TEST(AppendMessage, BlocksFollowTheHeaderAndTheRecordCountIncludesIt) {
  TestHost t;
  // An earlier message of three records is already in the base.
  std::string earlier = MessageRecord(7, ' ', "01-20-93", "09:15", "Old", 3) +
                        std::string(2 * 128, 'm');
  // Record 1 is the base header and records 2 to 4 are message 7, so the new header must land in
  // record 5.
  t.WriteFile("B", BaseHeaderBytes(7, 7, 1) + earlier);
  t.WriteFile("B.ndx", IndexWith(10, 1, 2));
  Message msg("B");
  // The blocks are only viewed by the message, so this vector has to live until Append returns.
  std::vector<std::string> blocks = {std::string(128, 'a'), "short"};
  msg.m.blocks = blocks;
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 8);
  std::string base = t.ReadFile("B");
  ASSERT_EQ(base.size(), 7u * 128);
  EXPECT_EQ(base.substr(128, 384), earlier);
  // The count byte is at offset 9 of the new header: one header plus two blocks makes 3.
  EXPECT_EQ(base[4 * 128 + 9], 3);
  EXPECT_EQ(base.substr(5 * 128),
            std::string(128, 'a') + "short" + std::string(123, ' '));
  EXPECT_EQ(t.ReadFile("B.ndx").substr(4, 4), Mbf(5));  // slot 2, record 5
}

TEST(AppendMessage, NoTextBlocksIsAOneRecordMessage) {
  TestHost t;
  WriteBase(t, "B", 0, 0, 10);
  Message msg("B");
  // Without text the header still counts itself, so the count is 1 and the base grows by a single
  // record, to 256 bytes.
  msg.m.blocks = {};
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 1);
  EXPECT_EQ(t.ReadFile("B").size(), 256u);
  EXPECT_EQ(t.ReadFile("B")[128 + 9], 1);
}

TEST(AppendMessage, TornLastRecordIsNotOverwritten) {
  // Past a header counting 0 records nothing can be told, so no repair
  // cuts the torn record: the message starts after it, never over it.
  std::string unwalkable(200, 'q');
  // Offset 9 is the record count, which would otherwise tell where the next message starts.
  unwalkable[9] = '\0';
  TestHost t;
  t.WriteFile("B", BaseHeaderBytes(1, 1, 1) + unwalkable);
  t.WriteFile("B.ndx", std::string(40, '\0'));
  Message msg("B");
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 2);
  std::string base = t.ReadFile("B");
  // The seeded base is 128 + 200 = 328 bytes, which ends inside record 3. The message starts at
  // the next boundary, byte 384, and its two records bring the file to 640.
  ASSERT_EQ(base.size(), 5u * 128);
  EXPECT_EQ(base.substr(128, 200), unwalkable);
  EXPECT_EQ(base[384], ' ');                            // the new header
  EXPECT_EQ(t.ReadFile("B.ndx").substr(4, 4), Mbf(4));  // record 4
}

TEST(AppendMessage, KeepsTheBaseOpenUntilAnotherBaseIsNamed) {
  using platform::FileOp;
  TestHost t;
  WriteBase(t, "A", 0, 0, 10);
  WriteBase(t, "C", 0, 0, 10);
  Message a("A");
  Message c("C");
  MessageBaseWriter writer(t.core());
  auto opens = [&](const char* name) {
    return t.files().Count(FileOp::kOpen, name, true);
  };
  ASSERT_EQ(writer.Append(a.m), 1);
  // The counts are compared with each other and not with a fixed number, as one Append may open a
  // file more than once.
  int baseOpens = opens("A"), indexOpens = opens("A.ndx");
  EXPECT_GT(baseOpens, 0);
  EXPECT_EQ(writer.Append(a.m), 2);
  EXPECT_EQ(opens("A"), baseOpens);
  EXPECT_EQ(opens("A.ndx"), indexOpens);
  EXPECT_EQ(writer.Append(c.m), 1);
  // Going back to A opens it again, and the number continues from A's own header: 3, not C's 2.
  EXPECT_EQ(writer.Append(a.m), 3);
  EXPECT_GT(opens("A"), baseOpens);
  EXPECT_GT(opens("A.ndx"), indexOpens);
}

TEST(AppendMessage, FastAppendsReadAHeaderChangedBetweenThemAgain) {
  // One writer appends while another program rewrites the header with the
  // same highest number: its other bytes and counts are taken as they
  // stand, not as the writer last wrote them.
  TestHost t;
  WriteBase(t, "B", 0, 1, 10);
  MessageBaseWriter writer(t.core());
  Message msg("B");
  ASSERT_EQ(writer.Append(msg.m), 1);
  // Two FAST appends in a row leave the writer with a remembered header, which the rewrite below
  // must make it drop.
  ASSERT_EQ(writer.Append(msg.m), 2);
  EXPECT_EQ(t.ReadFile("B").substr(0, 128), BaseHeaderBytes(2, 1, 2));
  // Highest stays 2 and the file length is unchanged, so only the count, 7 for 2, and byte 127
  // show that the header is different.
  std::string changed = BaseHeaderBytes(2, 1, 7);
  changed[127] = 'x';
  t.WriteFile("B", changed + t.ReadFile("B").substr(128));
  ASSERT_EQ(writer.Append(msg.m), 3);
  std::string expected = BaseHeaderBytes(3, 1, 8);
  expected[127] = 'x';
  EXPECT_EQ(t.ReadFile("B").substr(0, 128), expected);
  // This append starts from the header the third one wrote, so the foreign byte must survive there
  // too, and the count goes from 8 to 9.
  ASSERT_EQ(writer.Append(msg.m), 4);
  expected = BaseHeaderBytes(4, 1, 9);
  expected[127] = 'x';
  EXPECT_EQ(t.ReadFile("B").substr(0, 128), expected);
  EXPECT_EQ(t.ReadFile("B").size(), 9u * 128);
}

TEST(AppendMessage, MissingBaseOrIndexIsReportedAndNothingIsCreated) {
  // In the first round both files are missing, yet only the base is reported; in the second only
  // the index is missing.
  for (bool haveBase : {false, true}) {
    TestHost t;
    if (haveBase) t.WriteFile("B", BaseHeaderBytes(0, 0, 0));
    Message msg("B");
    msg.m.lockMode = kSlowMode;
    EXPECT_EQ(AppendMessage(t.core(), msg.m), -1);
    std::string missing = haveBase ? "B.ndx" : "B";
    EXPECT_EQ(t.ReadFile("ERROR.LOG"),
              "<01-26-1993 10:30>  MessageBase Missing: " + missing + " \r\n");
    EXPECT_FALSE(t.Exists("B.ndx"));
    EXPECT_EQ(t.Exists("B"), haveBase);
    if (haveBase) {
      // Even in SLOW mode no "LOCKED" is left behind when the index cannot be opened.
      EXPECT_EQ(t.ReadFile("B"), BaseHeaderBytes(0, 0, 0));
    }
  }
}

TEST(AppendMessage, DamagedHeaderIsRefusedAndTheLockGivenBack) {
  // Lowest above highest; a negative highest, whose new message would be
  // -1; a negative lowest; a base too short for a header.
  for (std::string header :
       {BaseHeaderBytes(3, 10, 1), BaseHeaderBytes(-2, -5, 1),
        BaseHeaderBytes(5, -3, 1), std::string(60, 'x')}) {
    TestHost t;
    t.WriteFile("B", header);
    t.WriteFile("B.ndx", std::string(400, '\0'));
    Message msg("B");
    msg.m.lockMode = kSlowMode;
    EXPECT_EQ(AppendMessage(t.core(), msg.m), -1);
    // Equality covers the lock field too, and the 60-byte base must not be filled up to a whole
    // record.
    EXPECT_EQ(t.ReadFile("B"), header);
    EXPECT_EQ(t.ReadFile("B.ndx"), std::string(400, '\0'));
    EXPECT_NE(t.ReadFile("ERROR.LOG").find(": B \r\n"), std::string::npos);
  }
}

TEST(AppendMessage, FractionalHeaderNumbersAreRoundedToWholeOnes) {
  // A damaged header: 2.75 and 0.25 are taken as 3 and 0, so the message is
  // number 4 in index entry 5, and its number reads back as written.
  TestHost t;
  WriteBase(t, "B", 2.75, 0.25, 100, "      ", 3);
  Message msg("B");
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 4);
  // Only highest and the active count are rewritten; lowest keeps its stored 0.25 although it was
  // taken as 0 for the index entry.
  EXPECT_EQ(t.ReadFile("B"),
            BaseHeaderBytes(4, 0.25, 4) +
                MessageRecord(4, ' ', "01-20-93", "09:15", "Hello", 2) +
                kBlock);
  EXPECT_EQ(t.ReadFile("B.ndx"), IndexWith(100, 5, 2));
}

TEST(AppendMessage, NumberPastSinglePrecisionIsRefusedAsFull) {
  // 16777217 would be stored as 16777216, the number of the newest message.
  TestHost t;
  // Entry 16777217 - 16777210 + 1 = 8 fits easily into 100, so the refusal comes from the number
  // alone. In FAST mode the header is not marked "LOCKED", though the log line reads the same.
  WriteBase(t, "B", 16777216, 16777210, 100);
  Message msg("B");
  EXPECT_EQ(AppendMessage(t.core(), msg.m), -1);
  EXPECT_EQ(t.ReadFile("B"), BaseHeaderBytes(16777216, 16777210, 0));
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  MessageBase MAX: B (LOCKING it) \r\n");
}

TEST(AppendMessage, OverflowEndsTheRunWithCode6) {
  // Nothing a base can hold overflows MBF, so the trap path is driven
  // directly.
  TestHost t;
  bool ended = false;
  try {
    // Fail leaves by throwing RunEnd; catching it here lets the test go on to look at the log.
    t.core().trap.Fail(platform::kOverflow);
  } catch (const RunEnd&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_NE(t.ReadFile("ERROR.LOG").find("Error Code 6 "), std::string::npos);
}

TEST(AppendMessage, EscDuringAConflictWaitsForTheWholeMessage) {
  // The base's records are held by another node three times while the
  // message is written, and ESC is pressed meanwhile: the append finishes
  // (and frees the lock), and the key is still there for the caller.
  TestHost t;
  WriteBase(t, "MSGS", 0, 0, 10);
  // The key is waiting before the append begins, so a retry that looked at the keyboard would find
  // it.
  t.keyboard.Press(platform::kEscKey);
  t.files().FailNext(platform::FileOp::kWrite, "MSGS",
                     platform::kSharingConflict, 3);
  Message msg("MSGS");
  msg.m.lockMode = kSlowMode;
  EXPECT_EQ(AppendMessage(t.core(), msg.m), 1);
  EXPECT_EQ(t.ReadFile("MSGS").substr(0, 128), BaseHeaderBytes(1, 0, 1));
  // The hold on the keys must be fully released, or later conflicts would go on ignoring ESC.
  EXPECT_EQ(t.core().trap.keysHeld, 0);
  EXPECT_EQ(t.keyboard.ReadKey(), platform::kEscKey);
}

}  // namespace
}  // namespace velt
