// velt from the command line as a new Linux user meets it: --help and
// --version, the drive variable that is not set, the banner as the
// transcript shows it, and a stop signal during a pause.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "conftable/conference_entry.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;

// A table of `bases`, one conference each.
std::string Table(const std::vector<std::string>& bases) {
  // The records follow one another with no header, so a base's position in `bases` is its
  // conference number.
  std::string table;
  for (size_t n = 0; n < bases.size(); ++n) {
    conftable::EntryBytes rec =
        conftable::EncodeConferenceEntry(conftable::BuildConferenceEntry(
            "Conf " + std::to_string(n), bases[n], 0, true, false));
    table.append(rec.begin(), rec.end());
  }
  return table;
}

// Three CONVERT lines, one for each conference in the table that the "bases on C:" case writes.
const char kConfig[] =
    "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
    "CONVERT=1,2\r\nCONVERT=2,3\r\nWORKDIR=.\\\r\n";

// Every name below `dir` with its bytes.
std::map<std::string, std::string> Files(const TempDir& dir) {
  // Directories are entered with a marker in place of bytes, so comparing two of these maps also
  // shows a directory made or removed.
  std::map<std::string, std::string> files;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string name = std::filesystem::relative(e.path(), dir.path()).string();
    files[name] = e.is_regular_file() ? dir.Read(name) : "<dir>";
  }
  return files;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1))
    ++n;
  return n;
}

// Compared with the whole of standard output, so a change to the title, the usage lines or the
// release line in the program must be made here too. There is no box around the title, because
// this answer goes straight to the stream and not through the console.
const char kUsage[] =
    "VELT.EXE               PCBoard 14.x QWK Packet Interface               "
    "1.09U\n"
    "\n"
    " VELT EXPORT HOSTID [ONLY CONF#]\n"
    " VELT IMPORT HOSTID [ONLY CONF#]|[SKIPTO CONF#]\n"
    " VELT TOP    HOSTID [ALL|CONF#]\n"
    " VELT SET    HOSTID CONF# [-]MSG#\n"
    "\n"
    "  [Released Jan 26 1993]\n";

TEST(VeltCommandLine, HelpAndVersionBeforeAnythingIsRead) {
  // The cases cover both letter cases, a help word with another word after it, and --help in last
  // place, where the short forms would not count.
  const std::vector<std::vector<std::string>> helps = {
      {"--help"},
      {"-h"},
      {"HELP"},
      {"/?"},
      {"help"},
      {"--HELP", "x"},
      {"TOP", "MYHUB", "--help"}};
  for (const auto& args : helps) {
    // An ordinary start would end here at the missing-table screen, so getting exactly the usage
    // text shows that the answer came before the table was looked for.
    TempDir dir;  // empty: no table, no configuration
    ProgramResult r = RunProgram("velt", args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << args[0];
    EXPECT_EQ(r.out, kUsage) << args[0];
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Files(dir).empty()) << args[0];  // nothing made or deleted
  }
  TempDir dir;
  ProgramResult r = RunProgram("velt", {"--version"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "VELT 1.09U\n");
  EXPECT_TRUE(Files(dir).empty());
  // HELP is a host identifier where a host identifier stands.
  dir.Write("VELTCONF", Table({"MSGS\\C0"}));
  // With a table in place the run gets past the size check and on to the search for the
  // configuration; the name HELP.CFG in the message shows how the word was taken.
  r = RunProgram("velt", {"TOP", "HELP"}, dir.path());
  EXPECT_NE(r.out.find("HELP.CFG file does not exist!  Aborted!"),
            std::string::npos)
      << r.out;
}

TEST(VeltUnsetDrive, TheVariableToSetIsToldOnceAndLogged) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool localTable;  // VELTCONF (bases on C:) and MYHUB.CFG here
    std::string told;
    std::string after;  // what the run then goes on to show
  };
  // The unset drive turns up in a different place each time: in the table's message bases, in the
  // path of the table itself, and in the directory searched for the configuration.
  const Case cases[] = {
      {"bases on C:",
       {"TOP", "MYHUB"},
       {},
       true,
       "DOSDRIVE_C is not set: C:\\PCB\\MSGS\\C0 cannot be reached",
       "Commandline: TOP MYHUB . ."},
      {"table on D:",
       {"EXPORT", "MYHUB"},
       {{"VELTCONF", "D:\\VC"}},
       false,
       "DOSDRIVE_D is not set: D:\\VC cannot be reached",
       "WARNING!  Could not find .\\VELTCONF file or VELTCONF= environment!"},
      {"program directory on D:",
       {"EXPORT", "MYHUB"},
       {{"VELT", "d:\\VELT\\"}},
       false,
       "DOSDRIVE_D is not set: d:\\VELT\\MYHUB.CFG cannot be reached",
       "MYHUB.CFG file does not exist!  Aborted!"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.localTable) {
      dir.Write("VELTCONF", Table({"C:\\PCB\\MSGS\\C0", "C:\\PCB\\MSGS\\C1",
                                   "C:\\PCB\\MSGS\\C2"}));
      dir.Write("MYHUB.CFG", kConfig);
    } else {
      // The "table on D:" case ignores this table, as its VELTCONF variable points elsewhere. The
      // "program directory on D:" case needs it to get as far as the search for MYHUB.CFG.
      dir.Write("VELTCONF", Table({"MSGS\\C0"}));
    }
    ProgramResult r = RunProgram("velt", c.args, dir.path(), c.env);
    EXPECT_EQ(r.exitCode, 0) << c.label;
    // Counted, not just found, because notices are told from more than one place, the end of
    // RunVelt among them. In the last case two candidates lie on D:, MYHUB.CFG and KESTREL.CFG,
    // yet only the first is to be named.
    EXPECT_EQ(Occurrences(r.out, " is not set: "), 1u) << c.label << r.out;
    // The line breaks on both sides make sure that the notice stands on a line of its own.
    EXPECT_NE(r.out.find("\n" + c.told + "\n"), std::string::npos)
        << c.label << "\n"
        << r.out;
    EXPECT_NE(r.out.find(c.after), std::string::npos) << c.label << r.out;
    std::string log = dir.Read("ERROR.LOG");
    EXPECT_EQ(Occurrences(log, " is not set: "), 1u) << c.label << log;
    EXPECT_NE(log.find(">  " + c.told + " "), std::string::npos)
        << c.label << log;
    EXPECT_EQ(log.find("is not mapped"), std::string::npos) << c.label << log;
  }
}

// A row of the banner box: "│", the text at `column`, blanks, "│".
std::string BoxRow(int column, const std::string& utf8) {
  // Counts characters, not bytes, by leaving out UTF-8 continuation bytes (10xxxxxx). "⌠" is three
  // bytes but one column, so a byte count would make the padding two blanks short for each one.
  size_t chars = 0;
  for (unsigned char b : utf8)
    if ((b & 0xC0) != 0x80) ++chars;
  // Columns count from 1 at the left border, so text at column 3 has one blank before it. The
  // inside is 78 wide and the text must fit in it: the last subtraction is unsigned and would wrap
  // round to a huge length.
  return "│" + std::string(static_cast<size_t>(column - 2), ' ') + utf8 +
         std::string(78 - (column - 2) - chars, ' ') + "│";
}

TEST(VeltTranscript, BannerReadsAsItsBoxWithTheTitleInside) {
  TempDir dir;
  dir.Write("VELTCONF", Table({"MSGS\\C0"}));
  // With no arguments the command is empty, which leads to the banner and the usage screen. The
  // table is there only so that the run gets past the size check.
  ProgramResult r = RunProgram("velt", {}, dir.path());
  std::string line78;
  for (int i = 0; i < 78; ++i) line78 += "─";
  const std::vector<std::string> expected = {
      "┌" + line78 + "┐",
      BoxRow(3,
             "VELT.EXE               PCBoard 14.x QWK Packet Interface        "
             "       1.09U"),
      BoxRow(12, "⌠Mail exchange between this board and its QWK network hub⌠"),
      BoxRow(13, "⌡Every message stored safely, every pointer kept in step⌡"),
      "└" + line78 + "┘",
      " VELT EXPORT HOSTID [ONLY CONF#]",
      " VELT IMPORT HOSTID [ONLY CONF#]|[SKIPTO CONF#]",
      " VELT TOP    HOSTID [ALL|CONF#]",
      " VELT SET    HOSTID CONF# [-]MSG#",
      "",
      "  [Released Jan 26 1993]",
  };
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(r.out.substr(start, end - start));
  // The loop collects only lines closed by a line break, so any text left after the last one shows
  // up here as a difference.
  EXPECT_EQ(start, r.out.size()) << "the last line is not ended";
  // This has to stop the test, as the loop below indexes `lines` by the length of `expected`.
  ASSERT_EQ(lines.size(), expected.size()) << r.out;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

// An old reply packet with CHECK_REP: the run pauses before it touches any
// file of the host.
void WriteBoardWithOldReply(const TempDir& dir) {
  dir.Write("VELTCONF", Table({"MSGS\\C0"}));
  dir.Write("MYHUB.CFG",
            "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
            "CHECK_REP=Y\r\n");
  dir.Write("MYHUB.REP", "old reply");
}

TEST(VeltStopSignal, SigtermDuringAPauseEndsTheRunAsEscDoes) {
  for (int sig : {SIGTERM, SIGINT}) {
    TempDir dir;
    WriteBoardWithOldReply(dir);
    // Taken once the board is written, so a log or work file that the run leaves behind would show
    // up as a difference.
    std::map<std::string, std::string> before = Files(dir);
    ProgramResult r = blackbox::RunProgramSignalled(
        "velt", {"EXPORT", "MYHUB"}, dir.path(), {},
        "Reply file .\\MYHUB.REP exists!\n", sig);
    EXPECT_EQ(r.exitCode, 0) << sig;       // not killed, ended
    EXPECT_EQ(Files(dir), before) << sig;  // not a file touched
    // ESC in the pause ends it there: nothing follows the pause line.
    EXPECT_EQ(r.out.find("KILLED!"), std::string::npos) << r.out;
    // 18 is the length of the searched text with its line break, so the tail starts on the line
    // after it.
    std::string tail = r.out.substr(r.out.find("MYHUB.REP exists!\n") + 18);
    // The first line break is also the last character, so the tail is a single line. An empty tail
    // would pass this too, which is why the next check looks for the pause text.
    EXPECT_EQ(tail.find('\n'), tail.size() - 1) << tail;
    EXPECT_NE(tail.find("Second Pause"), std::string::npos) << tail;
  }
}

}  // namespace
}  // namespace velt
