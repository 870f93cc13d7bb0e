// The tools seen from outside: their help, the base lister on the
// real board's base, the packet lister on real packets, the configuration
// check on a configuration with the usual mistakes, and the test hub on a
// reply packet built here record by record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/fields.h"
#include "platform/commands.h"
#include "platform/fakes/test_util.h"
#include "processor/stores/qwk_header.h"
#include "processor/stores/qwk_packet.h"
#include "processor/stores/qwk_walk.h"
#include "processor/stores/text_lines.h"
#include "tests/blackbox/program_runner.h"

namespace {

using blackbox::RunProgram;
using blackbox::TempDir;

// Files other software wrote (see the SOURCE.txt beside each).
std::string RealFile(const std::string& name) {
  return platform::testing::ReadFile(platform::testing::SourceDir() +
                                     "/processor/stores/testdata/" + name);
}
// Gives a path where RealFile gives the bytes: the packet is handed to the program in place, while
// base and message files are copied into a test's own directory, where they can be renamed, cut or
// altered.
std::string RealPacket(const std::string& name) {
  return platform::testing::SourceDir() + "/utilities/testdata/" + name;
}

// A plain substring search, so it says nothing about where or in what order parts appear. Expected
// parts therefore carry their own newlines and indentation where a whole line has to match.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs `command` in `dir` through the shell; its exit status.
int Shell(const std::string& dir, const std::string& command) {
  // The && keeps the command from running in the wrong directory when cd fails. Only `dir` is
  // quoted; `command` reaches the shell as written. Callers compare the result with 0 and nothing
  // else, since std::system returns a status in the platform's own encoding.
  return std::system(
      ("cd " + platform::ShellQuote(dir) + " && " + command).c_str());
}

TEST(Tools, EachExplainsItsCommandLine) {
  const std::vector<std::pair<std::string, std::string>> tools = {
      {"velt-msgbase", "Usage: velt-msgbase [--text] [--check] BASE\n"},
      {"velt-qwklist", "Usage: velt-qwklist [--headers] PACKET\n"},
      {"velt-cfgcheck", "Usage: velt-cfgcheck [--table VELTCONF] CONFIG\n"},
      {"velt-testhub",
       "Usage: velt-testhub [--hub ID] [--keep] REPLY=MAIL...\n"},
      {"velt-mkbase",
       "Usage: velt-mkbase [--table VELTCONF] [--entries N] [MESSAGES...]\n"},
  };
  TempDir dir;
  for (const auto& [tool, usage] : tools) {
    auto help = RunProgram(tool, {"--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0) << tool;
    // Each usage text ends in a newline, so this pins the whole first line and not just its
    // beginning. Help shorter than that yields a shorter string and fails the comparison without
    // throwing.
    EXPECT_EQ(help.out.substr(0, usage.size()), usage) << tool;
    EXPECT_TRUE(Has(help.out, "Exit status:")) << tool;
    // A usage error must give status 2 and keep stdout empty, so that a script reading the listing
    // never mistakes the complaint for output.
    auto wrong = RunProgram(tool, {"--frobnicate"}, dir.path());
    EXPECT_EQ(wrong.exitCode, 2) << tool;
    EXPECT_EQ(wrong.err, tool + ": unknown option --frobnicate (" + tool +
                             " --help shows how)\n");
    EXPECT_EQ(wrong.out, "") << tool;
  }
}

TEST(Msgbase, ListsTheRealBaseAndFindsItWhole) {
  TempDir dir;
  dir.Write("MSGS/MAIN", RealFile("sample_base/test"));
  // The index is stored as MAIN.NDX but the listing below names MAIN.ndx, so on a file system that
  // tells case apart this also checks that the lookup ignores it.
  dir.Write("MSGS/MAIN.NDX", RealFile("sample_base/test.ndx"));
  auto r = RunProgram("velt-msgbase", {"--text", "C:\\MSGS\\MAIN"}, dir.path(),
                      {{"DOSDRIVE_C", dir.path()}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {
           "Message base C:\\MSGS\\MAIN\n",
           "  Index:    C:\\MSGS\\MAIN.ndx, 4096 entries, 4 in use\n",
           "  Highest:  4\n  Lowest:   1\n  Active:   4\n  Lock:     free\n",
           "\nMessage 3 (record 6, 2 records, active)\n"
           "  Status:   \"$\" group password, to all\n"
           "  Date:     04-05-24 22:21\n"
           "  From:     SYSOP\n"
           "  To:       ALL\n"
           "  Subject:  Another message\n"
           "  Password: set\n"
           "  Reply to: 0\n"
           "  Echo:     no\n"
           "  Origin:   none\n"
           "  Text:\n"
           "    GroupPW needed.\n",
           "  Reply to: 2\n",
           "\nCheck: the base and its index are whole.\n",
       })
    EXPECT_TRUE(Has(r.out, line)) << line << "\n---\n" << r.out;
  EXPECT_FALSE(Has(r.out, "SECRET"));  // a password is never shown

  // Here the base is named by a relative path with a forward slash and needs no drive mapping.
  // With --check the messages are left out and the verdict remains.
  auto brief = RunProgram("velt-msgbase", {"--check", "MSGS/MAIN"}, dir.path());
  EXPECT_EQ(brief.exitCode, 0);
  EXPECT_FALSE(Has(brief.out, "Message 1"));
  EXPECT_TRUE(Has(brief.out, "Check: the base and its index are whole."));
}

TEST(Msgbase, NamesWhatIsWrongAndSaysSoInItsStatus) {
  TempDir dir;
  std::string base = RealFile("sample_base/test");
  // Overwrites six bytes in place with six others, so the file keeps its length and every record
  // stays where it was; the lock field is the one thing that changes.
  base.replace(16, 6, "LOCKED");
  dir.Write("B", base);
  // The first 12 bytes of the index cover messages 1 to 3. Message 3 takes records 6 and 7, so
  // message 4 at records 8-9 is left without an entry, which is the second finding below.
  dir.Write("B.ndx", RealFile("sample_base/test.ndx").substr(0, 12));
  auto r = RunProgram("velt-msgbase", {"B"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.out, "  Lock:     \"LOCKED\"\n"));
  EXPECT_TRUE(Has(r.out,
                  "Check: 2 findings\n"
                  "  - the lock field reads \"LOCKED\": a writer holds the "
                  "base or did not finish\n"
                  "  - records 8-9 (messages 4 to 4) follow the last indexed "
                  "message, and no index entry reaches them\n"))
      << r.out;

  // Written without an .ndx beside it: a missing index is a finding with status 1, as the base
  // itself can still be read.
  dir.Write("NOINDEX", RealFile("sample_base/test"));
  auto noIndex = RunProgram("velt-msgbase", {"--check", "NOINDEX"}, dir.path());
  EXPECT_EQ(noIndex.exitCode, 1);
  EXPECT_TRUE(
      Has(noIndex.out, "  - the index NOINDEX.ndx cannot be read: not found\n"))
      << noIndex.out;

  // No DOSDRIVE_C is passed this time, so the path can't be resolved at all. That is status 2,
  // kept apart from the 1 that reports findings in a base.
  auto missing = RunProgram("velt-msgbase", {"C:\\NONE"}, dir.path());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err,
            "velt-msgbase: C:\\NONE: Drive C: is not mapped: set DOSDRIVE_C "
            "to its directory\n");
}

TEST(Qwklist, ListsARealPacketAndABareMessageFile) {
  TempDir dir;
  auto r = RunProgram("velt-qwklist", {RealPacket("MULTICNF.QWK")}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {
           ": MESSAGES.DAT, 7 blocks, 3 messages\n"
           "  Block 1:      \"Produced By QWKGEN-MULTICNF\"\n"
           "  Kind:         \"Produced\" without a NETFLAGS.DAT: velt IMPORT "
           "refuses it",
           "\nMessage 2 (block 4, 2 blocks)\n"
           "  Status:       \"*\" private, unread\n"
           "  Number field: 2\n"
           "  Conference:   1\n"
           "  Date:         01-11-26 10:03\n"
           "  From:         ALICE\n"
           "  To:           DEMO USER\n"
           "  Subject:      Hello\n",
           "  Text:\n    Hi Demo User!\n    This is conference 1.\n"
           "    Testing multi-conf parsing.\n",
       })
    EXPECT_TRUE(Has(r.out, line)) << line << "\n---\n" << r.out;
  EXPECT_FALSE(Has(r.out, "Notes:"));

  dir.Write("QWK/messages.dat", RealFile("qwk_packets/vision3_messages.dat"));
  // The content doesn't matter: the presence of this file beside the messages turns the Kind line
  // from "refuses it" to "takes it".
  dir.Write("QWK/netflags.dat", "x");
  // The argument is in upper case with a backslash while the file on disk is in lower case, so the
  // DOS spelling has to be resolved for a bare message file too.
  auto bare = RunProgram("velt-qwklist", {"--headers", "QWK\\MESSAGES.DAT"},
                         dir.path());
  EXPECT_EQ(bare.exitCode, 0);
  EXPECT_TRUE(Has(bare.out,
                  "  Kind:         \"Produced\" with a NETFLAGS.DAT: velt "
                  "IMPORT takes it\n"))
      << bare.out;
  EXPECT_TRUE(Has(bare.out, "  Subject:      Hello world\n"));
  EXPECT_FALSE(Has(bare.out, "Text:"));

  std::string cut = RealFile("qwk_packets/vision3_messages.dat");
  // Keeps 391 bytes: three whole 128-byte blocks and 7 bytes of a fourth. The lister must still
  // print its output, add the note and return 1.
  dir.Write("CUT.DAT", cut.substr(0, 3 * 128 + 7));
  auto damaged = RunProgram("velt-qwklist", {"CUT.DAT"}, dir.path());
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_TRUE(
      Has(damaged.out,
          "\nNotes:\n  - the file ends in a partial block of 7 bytes\n"))
      << damaged.out;
}

TEST(Cfgcheck, NamesTheUsualMistakes) {
  TempDir dir;
  std::string table;
  for (const char* name : {"MAIN", "SUPPORT"}) {
    // Builds one table record of 80 bytes: the name padded to 12 columns, the base path, blanks up
    // to column 77, then "x" and CR LF. MAIN gets 8 blanks, SUPPORT 5. A name longer than 12 would
    // make the unsigned subtraction wrap around.
    std::string rec = std::string(name) + std::string(12 - strlen(name), ' ') +
                      "MSGS\\" + name;
    rec.resize(77, ' ');
    table += rec + "x\r\n";
  }
  dir.Write("VELTCONF", table);
  // Only MAIN gets its base files. SUPPORT has none, and neither run below reports that as a
  // problem.
  dir.Write("MSGS/MAIN", RealFile("sample_base/test"));
  dir.Write("MSGS/MAIN.ndx", RealFile("sample_base/test.ndx"));
  dir.Write("MYHUB.CFG",
            "; a hub\r\n"
            "SYSOP =JOHN\r\n"
            "HOSTSYSOP=THE HUB\r\n"
            "SYSOPP=JOHN\r\n"
            "CONVERT=0,1\r\n"
            "CONVERT=5\r\n"
            "QWKPATH=D:\\QWK\\\r\n");
  auto r = RunProgram("velt-cfgcheck", {"MYHUB.CFG"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  // Compares the whole output, so an extra finding fails the test as surely as a missing one.
  // Findings come in line order, with the one about the absent key last.
  EXPECT_EQ(
      r.out,
      "Checking MYHUB.CFG with the conference table VELTCONF (2 conferences)\n"
      "MYHUB.CFG line 2: \"SYSOP =JOHN\": the blank before \"=\" makes the key "
      "\"SYSOP \" unknown, so velt ignores the line (write SYSOP=)\n"
      "MYHUB.CFG line 4: \"SYSOPP=JOHN\": velt knows no key \"SYSOPP\" and "
      "ignores the line (nearest keyword: SYSOP)\n"
      "MYHUB.CFG line 6: CONVERT=5: VELTCONF has conferences 0 to 1 only; velt "
      "stops at this line (\"Conference number too high! - 5\")\n"
      "MYHUB.CFG line 7: the QWK folder \"D:\\QWK\\\": drive D: needs "
      "DOSDRIVE_D, which is not set\n"
      "MYHUB.CFG: no SYSOP= line with a name; velt stops (\"Missing SYSOP= or "
      "HOSTSYSOP= in CFG!\")\n"
      "5 problems found.\n");
  // It changed nothing: no file came or went.
  EXPECT_EQ(dir.Read("VELTCONF"), table);
  EXPECT_FALSE(dir.Exists("ERROR.LOG"));

  dir.Write("GOOD.CFG", "SYSOP=JOHN\r\nHOSTSYSOP=THE HUB\r\nCONVERT=0,1\r\n");
  auto good = RunProgram("velt-cfgcheck", {"GOOD.CFG"}, dir.path());
  EXPECT_EQ(good.exitCode, 0) << good.out;
  EXPECT_TRUE(Has(good.out, "No problems found.\n"));
}

// A reply message file as a board's export writes it: block 1 the hub's
// identifier, then each message with its conference in the number field
// and in bytes 123-124.
struct Reply {
  // Cast to 16 bits when the header is written, so it must lie between 0 and 65535.
  int conference;
  std::string from, to, subject;
  // Lines without their ends; ReplyFile adds one after each, the last included.
  std::vector<std::string> lines;
};

std::string ReplyFile(const std::vector<Reply>& messages) {
  velt::QwkBlock block1 = velt::ReplyPacketHeader("TESTHUB");
  std::string file(block1.begin(), block1.end());
  for (const Reply& m : messages) {
    std::string text;
    for (const std::string& l : m.lines) text += l + velt::kStoredLineEnd;
    // Rounds up to whole 128-byte blocks and fills with blanks. The 200-character line with its
    // end becomes 256 bytes, "Thanks" becomes 128, and a message without lines stays at 0.
    text.resize((text.size() + 127) / 128 * 128, ' ');
    velt::QwkHeader h;
    h.Status = ' ';
    h.SetReplyConference(static_cast<uint16_t>(m.conference));
    h.Date = "01-26-93";
    h.Time = "10:30";
    h.ToField = m.to;
    h.FromField = m.from;
    h.Subject = m.subject;
    // The count includes the header block itself: 256 bytes of text give 3. A reader uses it to
    // find the next header, so a wrong count would misplace every message after this one.
    h.SetBlockCount(static_cast<int64_t>(text.size() / 128) + 1);
    velt::QwkBlock block;
    velt::EncodeQwkHeader(h, block);
    file.append(block.begin(), block.end());
    file += text;
  }
  return file;
}

TEST(Testhub, PassesABoardsRepliesToTheOtherBoardsWithTheirConferences) {
  TempDir dir;
  // Conference 300 doesn't fit in one byte, so it shows that both bytes of the number survive, and
  // its 200-character line makes the text span two blocks.
  const std::vector<Reply> sent = {
      {0, "JOHN", "ALL", "Hello network", {"First line", "Second line"}},
      {300, "JOHN", "SYSOP", "Conference 300", {std::string(200, 'x')}},
      {7, "MARY", "JOHN", "Re: Hello", {"Thanks"}},
  };
  dir.Write("A/TESTHUB.MSG", ReplyFile(sent));
  ASSERT_EQ(Shell(dir.path() + "/A", "zip -q TESTHUB.REP TESTHUB.MSG"), 0);
  // Creates the directory B with no reply packet in it, the case of a board that sent nothing.
  dir.Write("B/.keep", "");

  auto r = RunProgram(
      "velt-testhub",
      {"A/TESTHUB.REP=A/TESTHUB.QWK", "B\\TESTHUB.REP=B\\TESTHUB.QWK"},
      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A is the only sender, so it gets no packet: a board's own messages don't come back to it.
  // Paths are echoed as they were typed, slashes and backslashes alike.
  EXPECT_EQ(r.out,
            "A/TESTHUB.REP: 3 messages\n"
            "B\\TESTHUB.REP: none; the board sent nothing\n"
            "A/TESTHUB.QWK: no mail for this board, not written\n"
            "B\\TESTHUB.QWK: 3 messages\n");
  EXPECT_FALSE(dir.Exists("A/TESTHUB.REP"));  // the hub took it
  EXPECT_FALSE(dir.Exists("A/TESTHUB.QWK"));

  ASSERT_EQ(Shell(dir.path() + "/B", "unzip -q TESTHUB.QWK -d out"), 0);
  for (const char* member : {"MESSAGES.DAT", "NETFLAGS.DAT", "CONTROL.DAT"})
    EXPECT_TRUE(dir.Exists(std::string("B/out/") + member)) << member;
  std::string dat = dir.Read("B/out/MESSAGES.DAT");
  velt::QwkWalk walk = velt::WalkQwkMessages(dat);
  ASSERT_TRUE(walk.block1);
  EXPECT_TRUE(velt::IsKnownPacket(*walk.block1, [] { return true; }));
  EXPECT_EQ(velt::PacketKindOf(*walk.block1), velt::QwkPacketKind::kProduced);
  EXPECT_EQ(walk.stop, velt::QwkWalkStop::kEnd);
  // Stops the test on a different count, because the loop indexes walk.messages by the positions
  // in `sent`.
  ASSERT_EQ(walk.messages.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    const velt::QwkMessage& m = walk.messages[i];
    EXPECT_EQ(m.header.ConferenceNumber(), sent[i].conference) << i;
    // In mail this field holds the message's place in the packet, counted from 1 and padded to
    // seven characters, whereas in the reply packet it held the conference.
    EXPECT_EQ(m.header.NumberField,
              std::to_string(i + 1) + std::string(6, ' '));
    EXPECT_EQ(common::TrimRight(m.header.FromField), sent[i].from) << i;
    EXPECT_EQ(common::TrimRight(m.header.ToField), sent[i].to) << i;
    EXPECT_EQ(common::TrimRight(m.header.Subject), sent[i].subject) << i;
    // The text must come back as the same lines, without the blanks that filled its last block.
    EXPECT_EQ(velt::StoredTextLines(m.text), sent[i].lines) << i;
  }
  EXPECT_TRUE(Has(dir.Read("B/out/CONTROL.DAT"), "\r\n00000,TESTHUB\r\n"));

  // The board has not imported its packet yet: a second round writes
  // nothing over it and keeps the new reply packet.
  dir.Write("A/TESTHUB.MSG", ReplyFile({sent[0]}));
  // The hub removed the first TESTHUB.REP, so zip creates a new archive here and doesn't update an
  // old one.
  ASSERT_EQ(Shell(dir.path() + "/A", "zip -q TESTHUB.REP TESTHUB.MSG"), 0);
  auto again =
      RunProgram("velt-testhub",
                 {"A/TESTHUB.REP=A/TESTHUB.QWK", "B/TESTHUB.REP=B/TESTHUB.QWK"},
                 dir.path());
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Has(again.err, "B/TESTHUB.QWK: exists already")) << again.err;
  // The reply packet has to stay while its mail can't be delivered; taking it now would lose the
  // message.
  EXPECT_TRUE(dir.Exists("A/TESTHUB.REP"));
}

}  // namespace
