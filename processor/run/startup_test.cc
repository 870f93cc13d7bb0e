/*
 * Tests the opening steps of a run: splitting the command line, choosing the screen height,
 * measuring the conference table and finding the host's configuration file. Most tests call one
 * step directly on the Run held by a TestRun, where a step that cannot go on throws RunEnd; the
 * others go through RunVelt and judge by the screen and ERROR.LOG. NewRun replaces the Run but
 * keeps its host, so files, environment and log carry over within a test, while references to the
 * earlier Run become invalid.
 */
#include "processor/run/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/fakes/nonregular_files.h"
#include "processor/core/run_end.h"
#include "processor/run/run_velt.h"
#include "processor/run/testing/test_run.h"

namespace velt {
namespace {

// One command tail and the fields it must leave in the Run. When usage is true the remaining
// columns are not compared, because the test moves on after checking the usage screen.
struct CommandCase {
  const char* tail;
  bool usage;
  const char* cmdWord;
  const char* hostId;
  int targetConf;
  double setMsgNum;
  int onlyConf;
  int skiptoConf;
};

// The rows pin down the less obvious rules: SCAN is stored as EXPORT and INSERT as IMPORT, SKIPTO
// has no effect on EXPORT, ONLY 2.5 gives conference 2, and TOP with ALL gives 0 where no number
// gives -1. Two blanks after EXPORT leave an empty host name rather than a usage error.
TEST(ParseCommandLine, Table) {
  const CommandCase cases[] = {
      {"EXPORT MYHOST", false, "EXPORT", "MYHOST", -1, 0, -1, -1},
      {"SCAN MYHOST", false, "EXPORT", "MYHOST", -1, 0, -1, -1},
      {"EXPORT MYHOST ONLY 4", false, "EXPORT", "MYHOST", -1, 0, 4, -1},
      {"EXPORT MYHOST SKIPTO 12", false, "EXPORT", "MYHOST", -1, 0, -1, -1},
      {"IMPORT MYHOST SKIPTO 12", false, "IMPORT", "MYHOST", -1, 0, -1, 12},
      {"INSERT MYHOST SKIP 3", false, "IMPORT", "MYHOST", -1, 0, -1, 3},
      {"IMPORT MYHOST ONLY 2.5", false, "IMPORT", "MYHOST", -1, 0, 2, -1},
      {"TOP MYHOST", false, "TOP", "MYHOST", -1, 0, -1, -1},
      {"TOP MYHOST 7", false, "TOP", "MYHOST", 7, 0, -1, -1},
      {"TOP MYHOST ALL", false, "TOP", "MYHOST", 0, 0, -1, -1},
      {"TOP MYHOST 7 9", false, "TOP", "MYHOST", 7, 0, -1, -1},
      {"SET MYHOST 5 -10", false, "SET", "MYHOST", 5, -10, -1, -1},
      {"SET MYHOST 5 2.5", false, "SET", "MYHOST", 5, 2.5, -1, -1},
      {"SET MYHOST 5", true, "", "", 0, 0, 0, 0},
      {"EXPORT", true, "", "", 0, 0, 0, 0},
      {"", true, "", "", 0, 0, 0, 0},
      {"FETCH MYHOST", true, "", "", 0, 0, 0, 0},
      {"EXPORT  MYHOST", false, "EXPORT", "", -1, 0, -1, -1},
  };
  for (const CommandCase& c : cases) {
    // A fresh host for each row keeps the usage text of one row from satisfying the screen check
    // of the next.
    testing::TestRun t;
    velt::Run& run = t.run();
    run.cmdLine = c.tail;
    bool ended = false;
    try {
      ParseCommandLine(run);
    } catch (const RunEnd&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.usage) << c.tail;
    if (c.usage) {
      EXPECT_EQ(t.screen.TextAt(7, 1, 32), " VELT EXPORT HOSTID [ONLY CONF#]")
          << c.tail;
      continue;
    }
    EXPECT_EQ(run.cmdWord, c.cmdWord) << c.tail;
    EXPECT_EQ(run.hostId, c.hostId) << c.tail;
    EXPECT_EQ(run.targetConf, c.targetConf) << c.tail;
    EXPECT_DOUBLE_EQ(run.setMsgNum, c.setMsgNum) << c.tail;
    EXPECT_EQ(run.onlyConf, c.onlyConf) << c.tail;
    EXPECT_EQ(run.skiptoConf, c.skiptoConf) << c.tail;
  }
}

TEST(ParseCommandLine, LowerCaseIsUpperCasedBeforeParsing) {
  testing::TestRun t;
  // 80 blanks make one table record, enough for the run to find a conference table.
  t.WriteFile("VELTCONF", std::string(80, ' '));
  RunVelt(t.host(), "  export myhost");
  EXPECT_NE(t.screen.RowText(8).find("Commandline: EXPORT MYHOST . ."),
            std::string::npos)
      << t.screen.RowText(8);
}

// A height between two modes falls to the lower one, so 30 rows give 25 and 60 give 50. The old
// text must be gone for results 25 and 43 but still there for 50.
TEST(ProbeScreenRows, LargestOf25_43_50ThatFits) {
  struct Case {
    int rows, expected;
    bool cleared;
  } cases[] = {
      {25, 25, true},  {30, 25, true},  {43, 43, true},
      {50, 50, false}, {60, 50, false},
  };
  for (const Case& c : cases) {
    testing::TestRun t(c.rows);
    t.screen.MoveTo(3, 1);
    t.screen.Write("old text");
    velt::Run& run = t.run();
    // TestRun has already stored the fake screen's height here; resetting it to 25 makes the probe
    // find the larger heights itself.
    run.core.screenRows = 25;
    ProbeScreenRows(run);
    EXPECT_EQ(run.core.screenRows, c.expected) << c.rows;
    // Comparing two truth values tests both directions: text that should be cleared and text that
    // should stay.
    EXPECT_EQ(t.screen.TextAt(3, 1, 8) == "old text", !c.cleared) << c.rows;
    EXPECT_EQ(t.screen.WindowBottom(), c.expected) << c.rows;
  }
}

// Records are 80 bytes long, so 240 bytes count as 3 conferences. An empty table counts as
// missing: it is deleted and the run ends with a warning.
TEST(SizeConferenceTable, CountFromLengthAndMissingTable) {
  testing::TestRun t;
  t.WriteFile("VELTCONF", std::string(240, ' '));
  SizeConferenceTable(t.run());
  EXPECT_EQ(t.run().confCount, 3);

  t.WriteFile("VELTCONF", "");
  EXPECT_THROW(SizeConferenceTable(t.NewRun()), RunEnd);
  EXPECT_FALSE(t.Exists("VELTCONF"));
  EXPECT_EQ(t.screen.TextAt(8, 8, 9), "WARNING! ");
  EXPECT_EQ(t.screen.CellAt(8, 8).attr, 0x70);  // black on light grey
}

TEST(SizeConferenceTable, EnvironmentNamesFileOrDirectory) {
  testing::TestRun t;
  t.WriteFile("BBS/VELTCONF", std::string(160, ' '));
  // The trailing separator marks a directory, so the default name VELTCONF is added to it. Without
  // one, as in NOSUCHDIR\TABLE below, the value is the name of the table itself.
  t.env.Set("VELTCONF", "BBS\\");
  velt::Run& run = t.NewRun();
  SizeConferenceTable(run);
  EXPECT_EQ(run.confTableName, "BBS\\VELTCONF");
  EXPECT_EQ(run.confCount, 2);

  t.env.Set("VELTCONF", "NOSUCHDIR\\TABLE");
  EXPECT_THROW(SizeConferenceTable(t.NewRun()), RunEnd);
}

TEST(SizeConferenceTable, WhatIsNoFileIsNoTableAndStays) {
  namespace pt = platform::testing;
  testing::TestRun t;
  ASSERT_TRUE(pt::MakeFifo(t.dir() + "PIPE"));
  ASSERT_TRUE(pt::MakeSocket(t.dir() + "SOCK"));
  std::filesystem::create_directory(t.dir() + "DIR");
  // GHOST is never created, which makes TLINK a link that points at nothing.
  std::filesystem::create_symlink("GHOST", t.dir() + "TLINK");
  t.WriteFile("EMPTY", "");
  std::filesystem::create_symlink("EMPTY", t.dir() + "TOEMPTY");
  t.WriteFile("TABLE", std::string(160, ' '));
  std::filesystem::create_symlink("TABLE", t.dir() + "TOTABLE");
  // The letter is what must remain under the name afterwards, with '-' for nothing. EMPTY comes
  // last because its own case deletes the file, and TOEMPTY needs it to still be there as its
  // target.
  struct Case {
    const char* name;
    char left;
  } cases[] = {{"PIPE", 'p'},    {"SOCK", 's'}, {"DIR", 'd'},  {"TLINK", 'l'},
               {"TOEMPTY", 'l'}, {"NONE", '-'}, {"EMPTY", '-'}};
  for (const Case& c : cases) {
    t.env.Set("VELTCONF", c.name);
    EXPECT_THROW(SizeConferenceTable(t.NewRun()), RunEnd) << c.name;
    EXPECT_EQ(t.screen.TextAt(8, 8, 9), "WARNING! ") << c.name;
    EXPECT_EQ(pt::KindAt(t.dir() + c.name), c.left) << c.name;
  }
  // Looking for a table must not create one, neither at the target of a dangling link nor under a
  // name that did not exist.
  EXPECT_EQ(pt::KindAt(t.dir() + "GHOST"), '-');
  EXPECT_EQ(pt::KindAt(t.dir() + "NONE"), '-');
  // A link to a table serves; the empty file behind a link was left.
  EXPECT_EQ(pt::KindAt(t.dir() + "TOEMPTY"), 'l');
  t.env.Set("VELTCONF", "TOTABLE");
  velt::Run& run = t.NewRun();
  SizeConferenceTable(run);
  EXPECT_EQ(run.confCount, 2);
}

TEST(SizeConferenceTable, TableOverTheConferenceLimitIsCutAndSaidSo) {
  // Conferences 0 to 32766 make 32767 records, so that count passes silently and 32768 is the
  // first to bring the warning.
  for (int records : {32767, 32768, 40000}) {
    testing::TestRun t;
    t.WriteFile("VELTCONF", std::string(size_t(records) * 80, ' '));
    RunVelt(t.host(), "TOP MYHUB");
    std::string log = t.ReadFile("ERROR.LOG");
    std::string warning = "  VELTCONF holds " + std::to_string(records) +
                          " conferences; only conferences 0 to 32766 are used";
    EXPECT_EQ(log.find(warning) != std::string::npos, records > 32767) << log;
    EXPECT_EQ(t.screen.History().find(warning) != std::string::npos,
              records > 32767)
        << records;
  }
}

// The host's own file in the current directory wins over KESTREL.CFG in the directory named by the
// KESTREL variable, which serves when there is no MYHUB.CFG.
TEST(FindHostConfiguration, CandidatesInOrderAndMissingFile) {
  testing::TestRun t;
  t.WriteFile("CFGDIR/KESTREL.CFG", "SYSOP=X\r\n");
  t.env.Set("KESTREL", "CFGDIR");
  velt::Run& run = t.NewRun();
  run.hostId = "MYHUB";
  FindHostConfiguration(run);
  EXPECT_EQ(run.cfgDir, "CFGDIR\\");
  EXPECT_EQ(run.cfgFile, "CFGDIR\\KESTREL.CFG");

  t.WriteFile("MYHUB.CFG", "SYSOP=X\r\n");
  velt::Run& again = t.NewRun();
  again.hostId = "MYHUB";
  FindHostConfiguration(again);
  EXPECT_EQ(again.cfgFile, ".\\MYHUB.CFG");

  t.env.Unset("KESTREL");
  velt::Run& none = t.NewRun();
  none.hostId = "OTHER";
  EXPECT_THROW(FindHostConfiguration(none), RunEnd);
  EXPECT_EQ(none.cfgDir, ".\\");
  // The whole log is compared, so this also shows that the two successful searches above logged
  // nothing.
  EXPECT_EQ(
      t.ReadFile("ERROR.LOG"),
      "<01-26-1993 10:30>  OTHER.CFG file does not exist!  Aborted! \r\n");
}

TEST(RunVelt, UnexpectedFailureEndsThroughTheFatalExit) {
  testing::TestRun t;
  // 77 blanks, the x and CR LF add up to exactly one 80-byte record.
  t.WriteFile("VELTCONF", std::string(77, ' ') + "x\r\n");
  t.WriteFile("MYHUB.CFG", "RUN=something\r\n");
  // The exception is deliberately not a RunEnd: RunVelt must turn a foreign exception into a
  // logged error and still return 0.
  t.commands.set_action([](const std::string&) -> int {
    throw std::runtime_error("unexpected");
  });
  EXPECT_EQ(RunVelt(t.host(), "EXPORT MYHUB"), 0);
  EXPECT_NE(t.ReadFile("ERROR.LOG").find("Error Code 5 "), std::string::npos)
      << t.ReadFile("ERROR.LOG");
}

}  // namespace
}  // namespace velt
