// The QWK records against packets written by other software (see
// testdata/qwk_packets/SOURCE.txt) and against hand-made blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/numbers.h"
#include "platform/fakes/test_util.h"
#include "processor/stores/qwk_block.h"
#include "processor/stores/qwk_header.h"
#include "processor/stores/qwk_packet.h"

namespace velt {
namespace {

std::string ReadPacketFile(const std::string& name) {
  return platform::testing::ReadFile(platform::testing::SourceDir() +
                                     "/processor/stores/testdata/qwk_packets/" +
                                     name);
}

// Block `n`, counted from 1, as a view into `file`: the string must outlive it. The length is not
// checked here, so the caller makes sure that the file reaches that far.
std::span<const uint8_t, kQwkBlockSize> Block(const std::string& file, int n) {
  return std::span<const uint8_t, kQwkBlockSize>(
      reinterpret_cast<const uint8_t*>(file.data()) + (n - 1) * kQwkBlockSize,
      kQwkBlockSize);
}

std::string Text(const QwkBlock& b) { return std::string(b.begin(), b.end()); }

// Pads `text` with blanks, or cuts it, to one block, so a test spells out only the bytes it is
// about.
QwkBlock BlockOf(std::string text) {
  text.resize(kQwkBlockSize, ' ');
  QwkBlock b;
  std::copy(text.begin(), text.end(), b.begin());
  return b;
}

// Decodes headers from several packets, compares their fields with known values, then encodes each
// header again. The cases at block 4 are second messages: the first starts at block 2 and takes
// two blocks, so the next header is at 2 + 2.
TEST(QwkHeader, ReadsTheMessagesOfRealPackets) {
  struct Expected {
    const char* file;
    int block;
    char status;
    const char* date;
    const char* time;
    const char* to;
    const char* from;
    const char* subject;
    double blocks;
    int conference;
    char tagFlag;
  };
  // Names and subjects stand here without their padding; the checks below add it. The tag flag
  // differs between packets, a blank in most rows and a 0 byte in one, so both must come through
  // decoding unchanged.
  const Expected cases[] = {
      {"vision3_messages.dat", 2, ' ', "03-05-26", "10:00", "TestUser", "SysOp",
       "Welcome", 2, 1, ' '},
      {"vision3_messages.dat", 4, ' ', "03-05-26", "11:00", "All", "Alice",
       "Hello world", 2, 1, ' '},
      {"multicnf_messages.dat", 2, '*', "01-11-26", "10:00", "ALL", "SYSOP",
       "Welcome", 2, 0, ' '},
      {"multicnf_messages.dat", 4, '*', "01-11-26", "10:03", "DEMO USER",
       "ALICE", "Hello", 2, 1, ' '},
      {"pcboard15_messages.dat", 2, '%', "04-07-24", "10:59", "ALL", "SYSOP",
       "test", 2, 0, '\0'},
      {"unnamed_reply.msg", 2, ' ', "12-20-26", "22:00", "All", "SYSOP",
       "Hello from MultiMail", 2, 0, ' '},
      {"vision3_reply.msg", 2, ' ', "03-05-26", "12:00", "SysOp", "TestUser",
       "Re: Welcome", 2, 1, ' '},
  };
  for (const Expected& e : cases) {
    std::string file = ReadPacketFile(e.file);
    // Block() would otherwise read past the end of a short file, so the test has to stop here and
    // not merely record a failure.
    ASSERT_GE(file.size(), e.block * kQwkBlockSize) << e.file;
    QwkHeader h = DecodeQwkHeader(Block(file, e.block));
    std::string where =
        std::string(e.file) + " block " + std::to_string(e.block);
    EXPECT_EQ(h.Status, e.status) << where;
    EXPECT_EQ(h.Date, e.date) << where;
    EXPECT_EQ(h.Time, e.time) << where;
    // Decoded texts keep the blanks that fill their field, so the expected name is padded to 25
    // columns before comparing.
    EXPECT_EQ(h.ToField, std::string(e.to).append(25 - strlen(e.to), ' '))
        << where;
    EXPECT_EQ(h.FromField, std::string(e.from).append(25 - strlen(e.from), ' '))
        << where;
    EXPECT_EQ(h.Subject,
              std::string(e.subject).append(25 - strlen(e.subject), ' '))
        << where;
    EXPECT_EQ(h.Password, std::string(12, ' ')) << where;
    EXPECT_EQ(h.BlockCountValue(), e.blocks) << where;
    EXPECT_EQ(h.ConferenceNumber(), e.conference) << where;
    EXPECT_EQ(h.NetTagFlag, e.tagFlag) << where;
    EXPECT_EQ(h.ActiveFlag, kQwkActiveFlag) << where;

    // Decoding and encoding gives back every byte, so a header import
    // rewrites keeps what it does not change.
    QwkBlock out;
    // A byte that EncodeQwkHeader left out would still hold 0xEE and show up in the comparison.
    out.fill(0xEE);
    EncodeQwkHeader(h, out);
    EXPECT_EQ(Text(out),
              file.substr((e.block - 1) * kQwkBlockSize, kQwkBlockSize))
        << where;
  }
}

// Compares the whole block with one written out by hand, so a field at a wrong offset or with a
// wrong width fails even if decoding made the same mistake. Fields not set here show the defaults
// of QwkHeader: reference "0", the active flag and the "*" tag mark.
TEST(QwkHeader, WritesAReplyHeaderFieldByField) {
  QwkHeader h;
  h.Status = '*';
  // Fills two places: the text "300" in NumberField and the bytes 2C 01, as 300 = 44 + 256 * 1.
  h.SetReplyConference(300);
  h.Date = "01-26-93";
  h.Time = "10:30";
  h.ToField = "HUB OPERATOR";
  h.FromField = "JOHN DOE";
  // 33 characters for a field of 25: encoding must keep "A SUBJECT LONGER THAN TWE" and not run
  // into the password field.
  h.Subject = "A SUBJECT LONGER THAN TWENTY-FIVE";
  h.SetBlockCount(6);
  QwkBlock b;
  b.fill(0xEE);
  EncodeQwkHeader(h, b);
  // The two 0 bytes are built with an explicit count, because a plain literal would end at the
  // first of them.
  std::string expected = std::string("*") +
                         "300    "  // conference as text
                         "01-26-93"
                         "10:30" +
                         "HUB OPERATOR" + std::string(13, ' ') + "JOHN DOE" +
                         std::string(17, ' ') + "A SUBJECT LONGER THAN TWE" +
                         std::string(12, ' ') +        // password
                         "0" + std::string(7, ' ') +   // reference
                         "6     " +                    // block count
                         "\xE1" +                      // active
                         std::string("\x2C\x01", 2) +  // 300 little-endian
                         std::string(2, '\0') + "*";
  EXPECT_EQ(Text(b), expected);

  // Only the block count changes when export corrects it.
  PutQwkBlockCount(b, 4);
  // The same expected block with six characters replaced: comparing all of it shows that the patch
  // leaves the neighbouring fields alone.
  expected.replace(116, 6, "4     ");
  EXPECT_EQ(Text(b), expected);
  EXPECT_EQ(DecodeQwkHeader(b).BlockCountValue(), 4);
  EXPECT_EQ(DecodeQwkHeader(b).ConferenceNumber(), 300);
  // A count past the field's six columns is cut as SetBlockCount's text
  // is; a negative one is written as 0.
  PutQwkBlockCount(b, 12345678);
  EXPECT_EQ(Text(b).substr(116, 6), "123456");
  PutQwkBlockCount(b, -2);
  EXPECT_EQ(Text(b).substr(116, 6), "0     ");
}

TEST(QwkHeader, MessageFieldsPatchedIntoAKeptHeader) {
  // The next message's fields over the last one's, shorter and longer
  // texts among them: the block is what encoding its header anew gives.
  QwkHeader h;
  // The conference and the block count are set once and not patched later, so the final comparison
  // also shows that PutQwkMessageFields leaves them as they were.
  h.SetReplyConference(7);
  h.Date = "01-26-93";
  h.Time = "10:30";
  // The first texts fill their fields to the last column, so anything a shorter text fails to
  // blank out stays visible.
  h.ToField = std::string(25, 'T');
  h.FromField = std::string(25, 'F');
  h.Subject = std::string(25, 'S');
  h.SetBlockCount(3);
  QwkBlock kept;
  EncodeQwkHeader(h, kept);

  h.Status = '+';
  h.Date = "12-31-99";
  // Three characters over the five of "10:30": the last two columns must turn blank.
  h.Time = "1:5";
  h.ToField = "ANN";
  h.FromField = "A SENDER WITH A NAME PAST TWENTY-FIVE";
  // An empty text must still clear all 25 columns of the old subject.
  h.Subject = "";
  PutQwkMessageFields(kept, h.Status, h.Date, h.Time, h.ToField, h.FromField,
                      h.Subject);
  QwkBlock fresh;
  EncodeQwkHeader(h, fresh);
  EXPECT_EQ(Text(kept), Text(fresh));
}

// Covers both readings of the high byte: 0x20 counts as 0, other values count in full, up to 255 +
// 256 * 255 = 65535. The pair 20 20 gives 32, since only the high byte is treated as a blank.
TEST(QwkHeader, ConferenceBytesWithABlankHighByte) {
  struct Case {
    uint8_t low, high;
    int conference;
  };
  for (Case c :
       {Case{0x05, 0x20, 5}, Case{0x05, 0x01, 261}, Case{0x2C, 0x01, 300},
        Case{0x00, 0x00, 0}, Case{0xFF, 0xFF, 65535}, Case{0x20, 0x20, 32}}) {
    QwkBlock b = BlockOf("");
    b[123] = c.low;
    b[124] = c.high;
    EXPECT_EQ(DecodeQwkHeader(b).ConferenceNumber(), c.conference)
        << int(c.low) << "," << int(c.high);
  }
}

TEST(QwkHeader, BlockCountTextAsImportReadsIt) {
  struct Case {
    const char* field;
    double value;
  };
  for (Case c : {Case{"4     ", 4}, Case{"     2", 2}, Case{"0     ", 0},
                 Case{"-3    ", -3}, Case{"      ", 0}, Case{"x2    ", 0},
                 Case{"2.6   ", 2.6}}) {
    // 116 blanks put the six-character field exactly at the block count's offset; BlockOf blanks
    // the rest.
    QwkBlock b = BlockOf(std::string(116, ' ') + c.field);
    EXPECT_EQ(DecodeQwkHeader(b).BlockCountValue(), c.value) << c.field;
  }
  // The walk's rounded count: the parsed value rounded half to even,
  // whole counts read without the parser.
  for (const char* field :
       {"4     ", "     2", "   12 ", "+7    ", "-3    ", "      ", "x2    ",
        "12x   ", "1 2   ", "-     ", "999999", "2.5   ", "3.5   ", "2.6   ",
        ".5    ", "-2.5  ", "4.    "}) {
    QwkBlock b = BlockOf(std::string(116, ' ') + field);
    // The parser's value, rounded, is the reference, so the quick digit loop has to agree with it
    // on odd texts too: it gives 12 for "12x", 1 for "1 2" and 0 for a lone "-". Fields with a
    // point go through the parser in both functions.
    EXPECT_EQ(RoundedBlockCountOf(b),
              common::RoundHalfEven(BlockCountValueOf(b)))
        << field;
  }
  QwkHeader h;
  h.SetBlockCount(-1);  // never written; kept within the field's sense
  EXPECT_EQ(h.BlockCount, "0");
}

// The division drops the remainder: 640 bytes are five blocks, so the next is 6, and 700 bytes are
// five blocks and 60 bytes, which gives 6 as well.
TEST(QwkBlocks, NextBlockOfAGrowingFile) {
  EXPECT_EQ(NextQwkBlock(0), 1);
  EXPECT_EQ(NextQwkBlock(128), 2);
  EXPECT_EQ(NextQwkBlock(640), 6);
  EXPECT_EQ(NextQwkBlock(700), 6);  // a torn last block is written over
}

TEST(QwkPacket, ANewReplyFileStartsWithTheHostId) {
  EXPECT_EQ(Text(ReplyPacketHeader("MYHUB")), "MYHUB" + std::string(123, ' '));
  // The header a real client writes into its reply file has the same form.
  std::string client = ReadPacketFile("unnamed_reply.msg");
  // Only block 1 is compared; the messages after it play no part here.
  EXPECT_EQ(Text(ReplyPacketHeader("UNNAMED")), client.substr(0, 128));
}

// Each known text is tried at its place and again slightly off: one column later, in another case,
// or one letter short. A near miss after "Produced" falls back to kProduced, while one at position
// 1 is kUnknown.
TEST(QwkPacket, KnownKindsAndTheirNearMisses) {
  // Writes `text` over `b` at a 1-based position. The padding comes first because replace throws
  // when the position lies past the end of the string.
  auto At = [](size_t position, std::string_view text, std::string b) {
    b.resize(kQwkBlockSize, ' ');
    b.replace(position - 1, text.size(), text);
    return b;
  };
  // Twelve characters, so "Kmail" at position 13 follows directly.
  const std::string produced = "Produced by ";
  struct Case {
    std::string block1;
    QwkPacketKind kind;
    // The expected answers of IsKnownPacket when the callback says false and when it says true.
    bool known, knownWithNetflags;
  };
  const Case cases[] = {
      {At(30, "RoseMail", produced), QwkPacketKind::kRoseMail, true, true},
      {At(31, "RoseMail", produced), QwkPacketKind::kProduced, false, true},
      {At(30, "Rosemail", produced), QwkPacketKind::kProduced, false, true},
      {At(13, "Kmail", produced), QwkPacketKind::kProducedKmail, true, true},
      {At(14, "Kmail", produced), QwkPacketKind::kProduced, false, true},
      {At(13, "KMail", produced), QwkPacketKind::kProduced, false, true},
      {produced + "anything", QwkPacketKind::kProduced, false, true},
      {"produced by RoseMail", QwkPacketKind::kUnknown, false, false},
      {" Produced", QwkPacketKind::kUnknown, false, false},
      {"MarkMail 2.0", QwkPacketKind::kMarkMail, true, true},
      {"Markmail 2.0", QwkPacketKind::kUnknown, false, false},
      {" MarkMail", QwkPacketKind::kUnknown, false, false},
      {"Kmail 3.0", QwkPacketKind::kKmail, true, true},
      {"KMail 3.0", QwkPacketKind::kUnknown, false, false},
      {"Kmai", QwkPacketKind::kUnknown, false, false},
      {"", QwkPacketKind::kUnknown, false, false},
  };
  for (const Case& c : cases) {
    QwkBlock b = BlockOf(c.block1);
    EXPECT_EQ(PacketKindOf(b), c.kind) << c.block1;
    int asked = 0;
    // The callback counts its calls and answers false, so this checks the answer without
    // NETFLAGS.DAT and, with the check below, that the callback ran once for kProduced and not at
    // all for other kinds.
    EXPECT_EQ(IsKnownPacket(b, [&] { return ++asked, false; }), c.known)
        << c.block1;
    EXPECT_EQ(asked, c.kind == QwkPacketKind::kProduced ? 1 : 0) << c.block1;
    EXPECT_EQ(IsKnownPacket(b, [] { return true; }), c.knownWithNetflags)
        << c.block1;
  }
}

TEST(QwkPacket, RealPacketsAreKnownOnlyWithNetflags) {
  struct Case {
    const char* file;
    bool withNetflags;
  };
  // Two "Produced by" packets need a NETFLAGS.DAT; the PCBoard packet's
  // "QWK Packet Produced by" is never known.
  for (Case c :
       {Case{"vision3_messages.dat", true}, Case{"multicnf_messages.dat", true},
        Case{"pcboard15_messages.dat", false}}) {
    std::string file = ReadPacketFile(c.file);
    // Without NETFLAGS.DAT none of the three packets counts as known; the table's flag is for the
    // second check, where the callback says true.
    EXPECT_FALSE(IsKnownPacket(Block(file, 1), [] { return false; })) << c.file;
    EXPECT_EQ(IsKnownPacket(Block(file, 1), [] { return true; }),
              c.withNetflags)
        << c.file;
  }
}

}  // namespace
}  // namespace velt
