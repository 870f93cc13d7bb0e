// velt-mkbase from outside: the bases it makes, the messages it posts
// through velt's writer, and everything it refuses before writing a byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conftable/conference_entry.h"
#include "platform/fakes/test_util.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/text_lines.h"
#include "tests/blackbox/program_runner.h"

namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;

// Gives each test its own folder with a conference table and no message bases, and runs the real
// program in it.
class Mkbase : public ::testing::Test {
 protected:
  void SetUp() override {
    // Conference 0 local, 1 an echo conference, 2 an echo conference that
    // shares conference 1's base, 3 without a base.
    std::string table;
    // A conference's number is its place in the table, so the order of these rows matters to the
    // messages below.
    for (const auto& [name, base, echo] :
         std::vector<std::tuple<std::string, std::string, bool>>{
             {"Main", "C:\\MSGS\\MAIN", false},
             {"Echo", "C:\\MSGS\\ECHO", true},
             {"Echo too", "C:\\MSGS\\ECHO", true},
             {"No base", "", false}}) {
      conftable::EntryBytes rec = conftable::EncodeConferenceEntry(
          conftable::BuildConferenceEntry(name, base, 0, echo, false));
      table.append(rec.begin(), rec.end());
    }
    dir.Write("VELTCONF", table);
    dir.Write("MSGS/.keep", "");
  }

  // Drive C is mapped to the test folder, so the table's C:\MSGS\ECHO is the file MSGS/ECHO that
  // the tests read back.
  ProgramResult Run(std::vector<std::string> args) {
    return RunProgram("velt-mkbase", args, dir.path(),
                      {{"DOSDRIVE_C", dir.path()}});
  }
  std::vector<velt::BaseMessage> Messages(const std::string& base) {
    return velt::WalkMessageBase(dir.Read(base)).messages;
  }

  TempDir dir;
};

// Nineteen lines, with conference 1 before conference 0, so the order of the file differs from
// that of the table. The first message has no Echo or Status line and the second no Date or Time,
// which brings the defaults into play.
const std::string kTwo =
    "Conference: 1\nFrom: alice anderson\nTo: All\nSubject: First\n"
    "Date: 03-14-25\nTime: 10:15\nText:\nHello,\n\nall.\n.\n"
    "Conference: 0\nFrom: SYSOP\nTo: BOB\nSubject: Second\nStatus: private\n"
    "Text:\nJust you.\n.\n";

// Bases are reported in table order, messages in file order. ECHO appears once among the bases
// although two conferences name it.
TEST_F(Mkbase, MakesTheMissingBasesAndPostsLocalMessagesInOrder) {
  dir.Write("two.txt", kTwo);
  ProgramResult r = Run({"two.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "C:\\MSGS\\MAIN: made, empty, with an index of 1024 entries\n"
            "C:\\MSGS\\ECHO: made, empty, with an index of 1024 entries\n"
            "C:\\MSGS\\ECHO: message 1, ALICE ANDERSON to ALL, \"First\" "
            "(public, echo)\n"
            "C:\\MSGS\\MAIN: message 1, SYSOP to BOB, \"Second\" (private, "
            "not echoed)\n"
            "2 bases made, 2 messages posted.\n");
  // 1024 entries of 4 bytes each.
  EXPECT_EQ(dir.Read("MSGS/ECHO.ndx").size(), 4096u);
  std::vector<velt::BaseMessage> echo = Messages("MSGS/ECHO");
  ASSERT_EQ(echo.size(), 1u);
  const velt::MessageHeader& h = echo[0].header;
  EXPECT_EQ(h.Status, ' ');
  // Names are stored in upper case and filled with blanks to 25 characters: 14 for the name and 11
  // blanks.
  EXPECT_EQ(h.FromField, "ALICE ANDERSON           ");
  EXPECT_EQ(h.ToField, "ALL                      ");
  EXPECT_EQ(h.Date, "03-14-25");
  EXPECT_EQ(h.Time, "10:15");
  // The message does not say, so the flag comes from conference 1, an echo conference.
  EXPECT_EQ(h.EchoFlag, 'E');
  EXPECT_EQ(h.OriginMarker, ' ');
  EXPECT_EQ(velt::StoredTextLines(echo[0].text),
            (std::vector<std::string>{"Hello,", "", "all."}));
  std::vector<velt::BaseMessage> main = Messages("MSGS/MAIN");
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].header.Status, '*');
  EXPECT_EQ(main[0].header.EchoFlag, ' ');
  // The date depends on the day of the run, so only its length can be checked.
  EXPECT_EQ(main[0].header.Date.size(), 8u);  // today

  // A second run appends; the bases are kept, and stay whole.
  dir.Write("more.txt",
            "Conference: 2\nFrom: C\nTo: D\nSubject: Third\nEcho: no\n"
            "Text:\nx\n.\n");
  // Conference 2 shares the base of conference 1, so the new message gets number 2 there. Its
  // "Echo: no" overrides the conference's own setting.
  r = Run({"more.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "C:\\MSGS\\ECHO: message 2, C to D, \"Third\" (public, not "
            "echoed)\n"
            "0 bases made, 1 message posted.\n");
  for (const char* base : {"MSGS/MAIN", "MSGS/ECHO"}) {
    velt::BaseCheck check = velt::testing::CheckBaseFiles(dir / base);
    EXPECT_TRUE(check.clean()) << base << "\n" << check.Text();
  }
  EXPECT_EQ(Messages("MSGS/ECHO").size(), 2u);
}

TEST_F(Mkbase, ChecksEverythingBeforeItWritesAnything) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string messages;
    std::string problem;
  } cases[] = {
      {"a mistake in the file",
       {"m.txt"},
       kTwo + "Conference: 1\nFrom: A\nTo: B\nSubject: S\nColour: red\n"
              "Text:\nx\n.\n",
       "m.txt line 24: unknown field COLOUR (Conference, From, To, Subject, "
       "Status, Echo, Date, Time, Text)"},
      {"a conference the table lacks",
       {"m.txt"},
       "Conference: 9\nFrom: A\nTo: B\nSubject: S\nText:\nx\n.\n",
       "m.txt line 1: conference 9 is not in VELTCONF"},
      {"a conference without a base",
       {"m.txt"},
       "Conference: 3\nFrom: A\nTo: B\nSubject: S\nText:\nx\n.\n",
       "m.txt line 1: conference 3 has no message base"},
      {"no room for the messages",
       {"--entries", "2", "m.txt"},
       kTwo + "Conference: 1\nFrom: A\nTo: B\nSubject: S\nText:\nx\n.\n",
       "C:\\MSGS\\ECHO: room for 1 more messages, 2 to post"},
  };
  // All cases share one folder. That works only because a refused run leaves no base behind for
  // the next case to find.
  for (const Case& c : cases) {
    dir.Write("m.txt", c.messages);
    ProgramResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.name;
    // The added line end makes the match reach the end of the message, so a longer one would fail.
    EXPECT_NE(r.err.find(c.problem + "\n"), std::string::npos) << c.name << "\n"
                                                               << r.err;
    EXPECT_NE(r.err.find(": nothing made or posted\n"), std::string::npos)
        << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_FALSE(dir.Exists("MSGS/MAIN")) << c.name;
    // A base's index is written before the base itself, so this file would be the first trace of
    // ECHO.
    EXPECT_FALSE(dir.Exists("MSGS/ECHO.ndx")) << c.name;
  }

  // A base without its index is left alone, and nothing else is made.
  dir.Write("MSGS/ECHO", "half a base");
  // Run without message files, which makes bases only. MAIN stands before ECHO in the table and
  // could be made, yet the problem with ECHO must hold it back too.
  ProgramResult r = Run({});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("C:\\MSGS\\ECHO has no index C:\\MSGS\\ECHO.ndx: "
                       "left alone\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(dir.Read("MSGS/ECHO"), "half a base");
  EXPECT_FALSE(dir.Exists("MSGS/MAIN"));

  // Without a table there is nothing to make.
  r = RunProgram("velt-mkbase", {"--table", "NOTABLE"}, dir.path());
  // An unreadable table gives 2, unlike the 1 of the problems above.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("velt-mkbase: NOTABLE cannot be read"),
            std::string::npos)
      << r.err;
}

}  // namespace
