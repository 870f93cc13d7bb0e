// velt EXPORT on a small board: the reply packet MYHUB.REP it builds with
// the shipped archiver, read back byte by byte, and the pointer file, the
// logs and the report it leaves.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fields.h"
#include "platform/real_commands.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/stores/testing/base_builder.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;
using testing::BaseBuilder;
using testing::BoardConf;
using testing::BuiltMessage;
using testing::PtrRecord;

// This is kLongTagPrefix followed by the ORIGIN value, so each MYHUB.CFG below must keep ORIGIN=My
// Board or the expected packets no longer match.
constexpr std::string_view kTag = " \xFE Velt 1.09U:My Board";

std::string Name(std::string_view name) { return common::PadRight(name, 25); }

// The header block a reply record must have.
std::string ReplyHeader(char status, int hostConf, std::string_view to,
                        std::string_view from, std::string_view subject,
                        int blocks, std::string_view date = "01-20-93",
                        std::string_view time = "09:15") {
  // The fields fill one 128-byte block: 1 + 7 + 8 + 5 + 3 * 25 + 12 + 8 + 6 + 1 + 2 + 2 + 1. The
  // conference stands in it twice, as digits and as two bytes, low byte first: 300 gives "300" and
  // later 0x2C 0x01.
  std::string conf = std::to_string(hostConf);
  return std::string(1, status) + common::PadRight(conf, 7) +
         std::string(date) + std::string(time) + Name(to) + Name(from) +
         Name(subject) + std::string(12, ' ') + common::PadRight("0", 8) +
         common::PadRight(std::to_string(blocks), 6) + "\xE1" +
         static_cast<char>(hostConf & 0xFF) + static_cast<char>(hostConf >> 8) +
         std::string(2, '\0') + "*";
}

// A text of lines, each ended by 0xE3, blank-filled to whole blocks.
std::string Blocks(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\xE3";
  // Rounds up to a multiple of 128: 44 bytes become 128 and 347 become 384, while a text that
  // already fills its blocks gains none.
  return common::PadRight(text, (text.size() + 127) / 128 * 128);
}

// A whole expected record. The block count includes the header itself, so a text of 384 bytes
// gives 384 / 128 + 1 = 4.
std::string Reply(char status, int hostConf, std::string_view to,
                  std::string_view from, std::string_view subject,
                  const std::vector<std::string>& lines) {
  std::string text = Blocks(lines);
  return ReplyHeader(status, hostConf, to, from, subject,
                     static_cast<int>(text.size() / 128) + 1) +
         text;
}

// Adds the two lines that export puts after a message's own text. The list is taken by value, so
// the caller's stays unchanged.
std::vector<std::string> Tagged(std::vector<std::string> lines) {
  lines.push_back("---");
  lines.push_back(std::string(kTag));
  return lines;
}

// The text is derived from the subject, so a block in the packet can be traced to its message.
// Callers set fields such as origin or echo on the result before adding it.
BuiltMessage Message(double number, std::string from, std::string to,
                     std::string subject, char status = ' ') {
  BuiltMessage m;
  m.number = number;
  m.from = std::move(from);
  m.to = std::move(to);
  m.subject = std::move(subject);
  m.status = status;
  m.lines = {"Text of " + m.subject + "."};
  return m;
}

// Messages 100 to 250, one text record each.
BaseBuilder Base100To250(const std::string& prefix) {
  BaseBuilder b(100, 1000);
  for (int n = 100; n <= 250; ++n)
    b.Add(Message(n, "JANE ROE", "ALL", prefix + std::to_string(n)));
  return b;
}

// Runs velt with the fast clock in `dir`.
ProgramResult Velt(const TempDir& dir, const std::vector<std::string>& args) {
  return RunProgram("velt", args, dir.path(), blackbox::WithFastClock());
}

// The members of the reply packet, unpacked into `into` inside `dir`.
bool Unpack(const TempDir& dir, const std::string& into) {
  // With -o unzip overwrites without asking, so it cannot stall on a question. The result is 0
  // only when both cd and unzip succeed.
  std::string line = "cd " + platform::ShellQuote(dir.path()) +
                     " && unzip -qo MYHUB.REP -d " + into + " >/dev/null";
  return std::system(line.c_str()) == 0;
}

// Gives each test its own directory for the board, the configuration and the results. Where zip or
// unzip is missing, the skip in SetUp keeps the test body from running.
class VeltExport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v zip >/dev/null && command -v unzip "
                    ">/dev/null") != 0)
      GTEST_SKIP() << "zip and unzip are needed: apt-get install zip unzip";
  }
  TempDir dir;
};

// Conference 3's messages, one for each rule.
BaseBuilder EchoTalk() {
  // Under the configuration of BuildsTheReplyPacket, 2, 5 and 9 stay behind: 2 is private to a
  // user with no exception, 5 carries the origin mark of imported mail and 9 comes from the TCAN
  // name. The other six are sent.
  BaseBuilder b(1, 100);
  b.Add(Message(1, "JOHN DOE", "ALL", "Public"));
  b.Add(Message(2, "FRED", "BOB", "Private", '*'));
  b.Add(Message(3, "FRED", "MARY JONES", "To a private user", '*'));
  b.Add(Message(4, "FRED", "HUB SYSOP", "To the host sysop", '*'));
  BuiltMessage imported = Message(5, "HUB SYSOP", "ALL", "Imported");
  imported.origin = '@';
  b.Add(imported);
  b.Add(Message(6, "FRED", "QMAIL", "Robot from a user"));
  b.Add(Message(7, "SYSOP", "QMAIL", "Robot from the sysop"));
  // Six records, of which the conversion needs three.
  BuiltMessage longer = Message(8, "FRED", "ALL", "Shorter");
  // Four lines of 80 bytes with their ends, 250 empty ones and a blank one of 4 make 574 bytes:
  // five blocks and the header. Without the blank tail but with 27 bytes of tag lines, 347 remain:
  // three blocks and the header.
  longer.lines = {std::string(79, 'a'), std::string(79, 'b'),
                  std::string(79, 'c'), std::string(79, 'd')};
  longer.lines.resize(254, "");
  longer.lines.push_back("   ");
  b.Add(longer);
  b.Add(Message(9, "JOE BLOW", "ALL", "Trash"));
  return b;
}

// One export over five conferences. Main Board has nothing above its pointer, Low Ptr's pointer
// lies below its first message, Deleted has a gap in its index, Echo Talk mixes message kinds, and
// No Echo holds a message without the echo mark in the conference that IGNORE_ECHO names. They
// send 0, 0, 1, 6 and 1 messages, the 8 in the run log.
TEST_F(VeltExport, BuildsTheReplyPacket) {
  testing::WriteBoard(dir.path() + "/", {{"Main Board", 0, 0, true},
                                         {"Low Ptr", 0, 0, true},
                                         {"Deleted", 0, 0, true},
                                         {"Echo Talk", 0, 0, true},
                                         {"No Echo", 0, 0, true}});
  Base100To250("Main ").Write(dir.path() + "/", "MSGS/C0");
  Base100To250("Low ").Write(dir.path() + "/", "MSGS/C1");
  BaseBuilder deleted(100, 1000);
  for (int n = 100; n <= 203; ++n)
    deleted.Add(Message(n, "JANE ROE", "ALL", "Old " + std::to_string(n)));
  // Padding separates 204 from the older messages, and 201 to 203 get an index entry of 0. From
  // pointer 200 the scan has to pass those three and still find 204.
  deleted.PadTo(900);
  deleted.Add(Message(204, "JANE ROE", "ALL", "New 204"));
  for (int n = 201; n <= 203; ++n) deleted.SetIndex(n, 0);
  deleted.Write(dir.path() + "/", "MSGS/C2");
  EchoTalk().Write(dir.path() + "/", "MSGS/C3");
  BaseBuilder noEcho(1, 100);
  BuiltMessage local = Message(1, "JANE ROE", "ALL", "Not echoed");
  local.echo = ' ';
  noEcho.Add(local);
  noEcho.Write(dir.path() + "/", "MSGS/C4");

  // CONVERT pairs a local conference with the hub's number for it: 3,4 sends Echo Talk as
  // conference 4. The 300 for No Echo needs both bytes of the header's binary conference field.
  dir.Write("MYHUB.CFG",
            "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nORIGIN=My Board\r\n"
            "CONVERT=0,1\r\nCONVERT=1,2\r\nCONVERT=2,3\r\nCONVERT=3,4\r\n"
            "CONVERT=4,300\r\nWORKDIR=.\\\r\nCKPOINTERS=N\r\n"
            "SEND_PRIVATE=N\r\nPRIVATE_USER=MARY JONES\r\nTCAN=JOE BLOW\r\n"
            "NAME_CHANGE=JOHN DOE,JD\r\nIGNORE_ECHO=4\r\n"
            "SUPERLOG=ALLMSG.LOG\r\n");
  // The value after the name is the last message dealt with; the last two are the lifetime counts,
  // so Echo Talk's 10 and 4 must become 16 and 10.
  const std::string ptr =
      PtrRecord("Main Boa", "250", "0", "5", "3") + PtrRecord("Low Ptr", "50") +
      PtrRecord("Deleted", "200") + PtrRecord("Echo Tal", "0", "0", "10", "4") +
      PtrRecord("No Echo", "0");
  dir.Write("MYHUB.PTR", ptr);

  ProgramResult r = Velt(dir, {"EXPORT", "MYHUB"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  ASSERT_TRUE(Unpack(dir, "REP")) << r.out;

  // The packet opens with a block holding its name, then come the sent messages by conference and
  // number. JOHN DOE becomes JD, SYSOP becomes the SYSOP= name, and QMAIL gets ** in front unless
  // the sysop wrote the message.
  std::string expected =
      common::PadRight("MYHUB", 128) +
      Reply(' ', 3, "ALL", "JANE ROE", "New 204",
            Tagged({"Text of New 204."})) +
      Reply(' ', 4, "ALL", "JD", "Public", Tagged({"Text of Public."})) +
      Reply('*', 4, "MARY JONES", "FRED", "To a private user",
            Tagged({"Text of To a private user."})) +
      Reply('*', 4, "HUB SYSOP", "FRED", "To the host sysop",
            Tagged({"Text of To the host sysop."})) +
      Reply(' ', 4, "**QMAIL", "FRED", "Robot from a user",
            Tagged({"Text of Robot from a user."})) +
      Reply(' ', 4, "QMAIL", "THE SYSOP", "Robot from the sysop",
            Tagged({"Text of Robot from the sysop."})) +
      Reply(' ', 4, "ALL", "FRED", "Shorter",
            Tagged({std::string(79, 'a'), std::string(79, 'b'),
                    std::string(79, 'c'), std::string(79, 'd')})) +
      Reply(' ', 300, "ALL", "JANE ROE", "Not echoed",
            Tagged({"Text of Not echoed."}));
  std::string msg = dir.Read("REP/MYHUB.MSG");
  EXPECT_EQ(msg.size(), expected.size());
  // Comparing by block makes a mismatch name its block. The loop stops at the shorter string, so a
  // missing or surplus tail shows only in the size check before it.
  for (size_t at = 0; at < expected.size() && at < msg.size(); at += 128)
    EXPECT_EQ(msg.substr(at, 128), expected.substr(at, 128))
        << "block " << at / 128 + 1;
  // The long message was written with "4" blocks, not its 6.
  EXPECT_NE(msg.find(common::PadRight("4", 6) + "\xE1\x04"), std::string::npos);

  // The pointers moved to the last message looked at, trash-canned or not;
  // the lifetime counts grew by the run's.
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            PtrRecord("Main Boa", "250", "0", "5", "3") +
                PtrRecord("Low Ptr", "250") +
                PtrRecord("Deleted", "204", "-1", "1", "1") +
                PtrRecord("Echo Tal", "9", "0", "16", "10") +
                PtrRecord("No Echo", "1", "-1", "1", "1"));

  EXPECT_EQ(dir.Read("TCAN.LOG"),
            std::string(72, '=') + "\r\nVELT.EXE 1.09U TCAN MESSAGE:\r\nTO: " +
                Name("ALL") + "\r\nFR: " + Name("JOE BLOW") +
                "\r\nSB: " + Name("Trash") + "  Echo Talk      9 \r\n");

  // What the screen showed, as the transcript has it (the lines of the
  // messages not sent are written over by the next line, in place).
  for (const char* text :
       {"Main Boa      0 MESSAGES", "Low Ptr       0 MESSAGES",
        "Deleted       1 MESSAGES", "Echo Tal      6 MESSAGES",
        "No Echo       1 MESSAGES",
        "Echo Talk     4* 01-20\u25A0 HUB SYSOP        FRED             "
        "To the host sysop&",
        "Echo TalkTCANNED!01-20  ALL              JOE BLOW         Trash",
        "PKZIP -M .\\MYHUB.REP .\\MYHUB.MSG .\\REP.LOG >COMPRESS.LOG"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  for (const char* text : {"Echo Talk     2", "Echo Talk     5"})
    EXPECT_EQ(r.out.find(text), std::string::npos) << text;

  // REP.LOG travels in the packet; the run log and the report stay here.
  std::string repLog = dir.Read("REP/REP.LOG");
  EXPECT_NE(repLog.find("Deleted           1\r\n"
                        "Echo Talk         6\r\n"
                        "No Echo           1\r\n"),
            std::string::npos)
      << repLog;
  EXPECT_NE(repLog.find("Origin: " + std::string(kTag) + "\r\n"),
            std::string::npos);
  std::string runLog = dir.Read("VELT.LOG");
  EXPECT_NE(
      runLog.find("  MYHUB   @ EXPORT     8      8     0     1     1\r\n"),
      std::string::npos)
      << runLog;
  std::string report = dir.Read("MYHUB.RPT");
  // The 62.50 is 10 / 16 in percent: the report shows the lifetime counts after this run, not the
  // 10 and 4 it began with.
  EXPECT_NE(report.find("  Echo Talk        3          -         16     "
                        "84.21          10     62.50 \r\n"),
            std::string::npos)
      << report;
  std::string allMsg = dir.Read("ALLMSG.LOG");
  // The log has the sender's replaced name, and the 20-character subject is cut to 17.
  EXPECT_NE(allMsg.find("Echo Talk     7  01-20  QMAIL            THE SYSOP"
                        "        Robot from the sy\r\n"),
            std::string::npos)
      << allMsg;

  // The work files went into the packet.
  EXPECT_FALSE(dir.Exists("MYHUB.MSG"));
  EXPECT_FALSE(dir.Exists("REP.LOG"));
  EXPECT_TRUE(dir.Exists("MYHUB.SAV"));
  EXPECT_EQ(dir.Read("MYHUB.SAV"), ptr);
}

// SEND_PRIVATE=Y lets '*' out even to BOB, but '~' stays behind although it is addressed to the
// host sysop. The held message still counts as looked at: the pointer ends at 2 while the counts
// rise by 1.
TEST_F(VeltExport, OtherStatusIsHeldBackWhenPrivateMailIsSent) {
  testing::WriteBoard(dir.path() + "/", {{"Echo Talk", 0, 0, true}});
  BaseBuilder b(1, 100);
  b.Add(Message(1, "FRED", "HUB SYSOP", "Comment", '~'));
  b.Add(Message(2, "FRED", "BOB", "Private", '*'));
  b.Write(dir.path() + "/", "MSGS/C0");
  dir.Write("MYHUB.CFG",
            "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nORIGIN=My Board\r\n"
            "CONVERT=0,1\r\nWORKDIR=.\\\r\nSEND_PRIVATE=Y\r\nCKPOINTERS=N\r\n");
  dir.Write("MYHUB.PTR", PtrRecord("Echo Tal", "0"));

  ProgramResult r = Velt(dir, {"EXPORT", "MYHUB"});
  ASSERT_TRUE(Unpack(dir, "REP")) << r.out;
  EXPECT_EQ(
      dir.Read("REP/MYHUB.MSG"),
      common::PadRight("MYHUB", 128) + Reply('*', 1, "BOB", "FRED", "Private",
                                             Tagged({"Text of Private."})));
  EXPECT_EQ(dir.Read("MYHUB.PTR"), PtrRecord("Echo Tal", "2", "-1", "1", "1"));
}

// With packing left to the caller, the second run must add to the MYHUB.MSG still there, without a
// second name block, and must keep the first run's pointer backup.
TEST_F(VeltExport, ALeftOverWorkFileIsAppendedTo) {
  testing::WriteBoard(dir.path() + "/", {{"Echo Talk", 0, 0, true}});
  BaseBuilder b(1, 100);
  b.Add(Message(1, "FRED", "ALL", "First"));
  b.Write(dir.path() + "/", "MSGS/C0");
  // The caller packs: the work message file stays after the run.
  dir.Write(
      "MYHUB.CFG",
      "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nORIGIN=My Board\r\n"
      "CONVERT=0,1\r\nWORKDIR=.\\\r\nARCHIVE=EXTERNAL\r\nCKPOINTERS=N\r\n");
  dir.Write("MYHUB.PTR", PtrRecord("Echo Tal", "0"));
  ProgramResult r = Velt(dir, {"EXPORT", "MYHUB"});
  ASSERT_EQ(r.exitCode, 0);
  const std::string first =
      Reply(' ', 1, "ALL", "FRED", "First", Tagged({"Text of First."}));
  ASSERT_EQ(dir.Read("MYHUB.MSG"), common::PadRight("MYHUB", 128) + first);
  const std::string backup = dir.Read("MYHUB.SAV");

  // The builder still holds the first message, so the base is written again with both; the
  // pointer, now at 1, keeps First from being sent twice.
  b.Add(Message(2, "FRED", "ALL", "Second"));
  b.Write(dir.path() + "/", "MSGS/C0");
  r = Velt(dir, {"EXPORT", "MYHUB"});
  EXPECT_NE(r.out.find(".\\MYHUB.MSG file exists!  APPEND without EXTRACT!"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Read("MYHUB.MSG"), common::PadRight("MYHUB", 128) + first +
                                       Reply(' ', 1, "ALL", "FRED", "Second",
                                             Tagged({"Text of Second."})));
  // Not a new packet: the backup is the first run's.
  EXPECT_EQ(dir.Read("MYHUB.SAV"), backup);
  EXPECT_EQ(dir.Read("MYHUB.PTR"), PtrRecord("Echo Tal", "2", "-1", "2", "2"));
}

// A stop signal reaches the scan as ESC: it stops after the message it has
// just written, the work file ends after that whole message, and the
// conference's pointer is that message's number, so that the next run goes
// on with the one after it.
TEST_F(VeltExport, SigtermStopsAfterAWholeMessage) {
  // Enough messages that the scan should still be under way when the signal arrives; a scan that
  // reached the end would fail the check against kMessages below.
  constexpr int kMessages = 3000;
  testing::WriteBoard(dir.path() + "/", {{"Echo Talk", 0, 0, true}});
  BaseBuilder b(1, kMessages + 10);
  for (int n = 1; n <= kMessages; ++n)
    b.Add(Message(n, "FRED", "ALL", "Number " + std::to_string(n)));
  b.Write(dir.path() + "/", "MSGS/C0");
  dir.Write("MYHUB.CFG",
            "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nORIGIN=My Board\r\n"
            "CONVERT=0,1\r\nWORKDIR=.\\\r\nCKPOINTERS=N\r\n");
  dir.Write("MYHUB.PTR", PtrRecord("Echo Tal", "0"));

  // The signal is tied to the screen line of message 1, so the scan has begun and at least one
  // message must be in the packet.
  ProgramResult r = blackbox::RunProgramSignalled(
      "velt", {"EXPORT", "MYHUB"}, dir.path(), blackbox::WithFastClock(),
      "Echo Talk     1 ", SIGTERM);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("VELT.EXE EXPORT MYHUB done."), std::string::npos);
  ASSERT_TRUE(Unpack(dir, "REP")) << r.out;
  std::string msg = dir.Read("REP/MYHUB.MSG");
  // Each message is a header block and one text block, 256 bytes, so a message cut in half would
  // change the remainder. The division drops the name block: 3 messages give 896 bytes, and 896 /
  // 256 = 3.
  ASSERT_EQ(msg.size() % 256, 128u);  // block 1, then whole messages
  int sent = static_cast<int>(msg.size() / 256);
  EXPECT_GE(sent, 1);
  EXPECT_LT(sent, kMessages);
  std::string expected = common::PadRight("MYHUB", 128);
  for (int n = 1; n <= sent; ++n) {
    std::string subject = "Number " + std::to_string(n);
    expected += Reply(' ', 1, "ALL", "FRED", subject,
                      Tagged({"Text of " + subject + "."}));
  }
  EXPECT_EQ(msg, expected);
  std::string count = std::to_string(sent);
  // Messages are numbered from 1 without gaps, so the number sent is also the last one's number
  // and serves as both pointer and counts.
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            PtrRecord("Echo Tal", count, "-1", count, count));
}

}  // namespace
}  // namespace velt
