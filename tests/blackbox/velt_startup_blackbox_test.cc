// velt's start-up seen from outside: the usage and missing-table screens,
// the conference table location, the configuration search and its log line.
#include <gtest/gtest.h>

#include <regex>

#include "tests/blackbox/program_runner.h"

namespace {

using blackbox::RunProgram;
using blackbox::TempDir;

// A conference table of fixed-size records: the name is padded to 77 characters, then "x" and CR
// LF follow, making 80 bytes each. Table(3) is thus 240 bytes, named CONF0 to CONF2.
std::string Table(int conferences) {
  std::string t;
  for (int i = 0; i < conferences; ++i) {
    std::string rec = "CONF" + std::to_string(i);
    rec.resize(77, ' ');
    t += rec + "x\r\n";
  }
  return t;
}

TEST(VeltStartup, UsageScreenForIncompleteCommands) {
  // In order: no arguments, a command without a host id, SET with only one of its two numbers, and
  // FETCH, which gets the usage screen even with a host id.
  const std::vector<std::vector<std::string>> lines = {
      {}, {"export"}, {"SET", "MYHUB", "5"}, {"FETCH", "MYHUB"}};
  for (const auto& args : lines) {
    TempDir dir;
    // A filled table is present, so the missing-table warning cannot take the place of the usage
    // screen.
    dir.Write("VELTCONF", Table(2));
    auto r = RunProgram("velt", args, dir.path());
    std::string label = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(r.exitCode, 0) << label;
    EXPECT_NE(r.out.find(" VELT SET    HOSTID CONF# [-]MSG#\n"),
              std::string::npos)
        << label << "\n"
        << r.out;
    EXPECT_NE(r.out.find("  [Released Jan 26 1993]"), std::string::npos)
        << label;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "escape in transcript";
    // The usage screen must come before any search for the configuration.
    EXPECT_EQ(r.out.find("Looking for VELT="), std::string::npos) << label;
  }
}

// A table of zero length counts as a missing one: velt removes the file, prints the warning and
// still exits with 0.
TEST(VeltStartup, EmptyTableIsDeletedWithTheWarning) {
  TempDir dir;
  dir.Write("VELTCONF", "");
  auto r = RunProgram("velt", {"EXPORT", "MYHUB"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(dir.Exists("VELTCONF"));
  EXPECT_NE(r.out.find("WARNING!  Could not find .\\VELTCONF file or VELTCONF= "
                       "environment!"),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      r.out.find("See MKDOOR.EXE, MKBOARD.EXE, and DOCs for more information"),
      std::string::npos);
}

// The table lies only in BOARD, which the VELTCONF variable names, so the run gets past the table
// check and stops at the missing MYHUB.CFG.
TEST(VeltStartup, MissingConfigurationIsLogged) {
  TempDir dir;
  dir.Write("BOARD/VELTCONF", Table(3));
  auto r = RunProgram("velt", {"EXPORT", "MYHUB"}, dir.path(),
                      {{"VELTCONF", dir / "BOARD/"}});
  EXPECT_EQ(r.exitCode, 0);
  // The banner with its UTF-8 frame, then the command line and the search.
  EXPECT_NE(r.out.find("\xE2\x94\x8C\xE2\x94\x80"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("VELT.EXE               PCBoard 14.x QWK Packet "
                       "Interface               1.09U"),
            std::string::npos);
  EXPECT_NE(r.out.find("Commandline: EXPORT MYHUB . ."), std::string::npos);
  EXPECT_NE(r.out.find("MYHUB.CFG file does not exist!  Aborted!"),
            std::string::npos);
  // regex_match has to cover the whole log, so ERROR.LOG must hold exactly this one line, with the
  // blank before its CR LF.
  std::regex line(
      "<[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}>  MYHUB\\.CFG file does "
      "not exist!  Aborted! \r\n");
  EXPECT_TRUE(std::regex_match(dir.Read("ERROR.LOG"), line))
      << dir.Read("ERROR.LOG");
}

// The configuration is only in NET, not in the directory of the run, so it can be found only
// through the VELT variable. The lower-case arguments also show that "myhub" leads to MYHUB.CFG.
TEST(VeltStartup, ConfigurationFoundThroughTheProgramDirectory) {
  TempDir dir;
  dir.Write("VELTCONF", Table(3));
  dir.Write("NET/MYHUB.CFG", "SYSOP=ME\r\nHOSTSYSOP=YOU\r\n");
  auto r = RunProgram("velt", {"top", "myhub"}, dir.path(), {{"VELT", "NET"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("[NET\\]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[NET\\MYHUB.CFG]"), std::string::npos) << r.out;
}

}  // namespace
