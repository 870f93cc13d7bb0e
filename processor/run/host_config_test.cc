// Reading whole configuration files: the line syntax, the end-of-file
// steps, the lists and the keywords that act at once.
#include <string>

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/identity.h"
#include "processor/core/shared_file.h"
#include "processor/run/testing/config_bench.h"

namespace velt {
namespace {

using common::PadRight;

// The two lines a configuration needs to get past the sysop check. Tests about something else add
// both.
const char* kSysops[] = {"SYSOP=Jane Roe", "HOSTSYSOP=Hub Sysop"};

// SYSOP is tried three ways and only the last one sets the name: the first line is a comment, and
// the second has the key "SYSOP " with its blank. In X=1 the "=" stands at index 1, below
// kFirstEqualsIndex, so the line is dropped before the keyword lookup. ZIP and PKZIP write the
// same setting, which is why the later one shows in compressCmd.
TEST_F(ConfigTest, LineSyntaxCommentsKeysAndValues) {
  WriteConfig({
      "HOSTSYSOP=Hub Sysop", ";SYSOP=Commented Out",
      "SYSOP =Blank Before Equals",  // the key keeps its trailing blank
      "X=1",                         // "=" before the third character
      "", "no equals sign at all", "UNKNOWN_KEY=whatever",
      "   sysop=Jane Roe",  // leading blanks go, case does not matter
      "ORIGIN=  a=b  ",     // the value keeps "=" and its blanks
      "ZIP=first",
      "PKZIP=second",  // a later line wins
  });
  EXPECT_FALSE(Load());
  EXPECT_EQ(run().config.settings.localSysop, "JANE ROE");
  EXPECT_EQ(run().config.settings.localTags[0],
            std::string(kLongTagPrefix) + "  a=b  ");
  EXPECT_EQ(run().config.settings.compressCmd, "second");
}

TEST_F(ConfigTest, ReadsDosAndUnixLineEnds) {
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the C of CONVERT is one. Only the line after HOSTSYSOP ends in a bare LF.
  host.WriteFile("MYHUB.CFG",
                 "SYSOP=Jane\r\nHOSTSYSOP=Hub\nCONVERT=3\r\n\x1A"
                 "CONVERT=4\r\n");
  EXPECT_FALSE(Load());
  EXPECT_EQ(run().config.settings.localSysop, "JANE");
  EXPECT_EQ(run().config.settings.hostSysop, "HUB");
  EXPECT_EQ(run().config.maps.confMap[3], 3);
  // The -1 is the default from SetConfigurationDefaults, which a CONVERT=4 line would have
  // replaced.
  EXPECT_EQ(run().config.maps.confMap[4],
            -1);  // after the Ctrl-Z nothing counts
}

TEST_F(ConfigTest, TextNeedsNoFileAndNumbersEveryLine) {
  bool ended = false;
  try {
    ApplyConfigText(run(),
                    "SYSOP=Jane\n; a comment counts\r\nALIAS=NO COMMA\x1A"
                    "ALIAS=A,B");
  } catch (const RunEnd&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(run().config.settings.localSysop, "JANE");
  EXPECT_EQ(ErrorLog(), LogLine("Error Code 5  .\\MYHUB.CFG line 3",
                                ".\\MYHUB.CFG line 3"));
}

// Each pass gives one of the two names and leaves the other out, in a bench of its own so that the
// log holds a single message. The "SYSOP =" line must not pass for the missing name. Load returns
// true here because RunEnd cut the reading short.
TEST_F(ConfigTest, MissingSysopEndsTheRunInLightRed) {
  for (const char* present : kSysops) {
    SCOPED_TRACE(present);
    ConfigBench t;
    t.WriteConfig({present, "SYSOP =Not A Keyword"});
    EXPECT_TRUE(t.Load());
    EXPECT_EQ(t.ErrorLog(), LogLine("Missing SYSOP= or HOSTSYSOP= in CFG!"));
    EXPECT_EQ(t.AttrOf("Missing SYSOP= or HOSTSYSOP= in CFG!"), kLightRed);
  }
  // An empty value is as good as none.
  WriteConfig({"SYSOP=", "HOSTSYSOP=Hub"});
  EXPECT_TRUE(Load());
  EXPECT_EQ(ErrorLog(), LogLine("Missing SYSOP= or HOSTSYSOP= in CFG!"));
}

// Some of these values are set before the first line is read and others after the last. The host
// tag, for example, starts as the bare host id MYHUB and gets its prefix only in the closing
// steps.
TEST_F(ConfigTest, DefaultsAfterAMinimalFile) {
  WriteConfig({kSysops[0], kSysops[1]});
  EXPECT_FALSE(Load());
  const Settings& s = run().config.settings;
  EXPECT_EQ(s.netTagChar, "@");
  EXPECT_EQ(s.replyProcess, "A");
  EXPECT_EQ(s.reportFile, "MYHUB.RPT");
  EXPECT_EQ(s.localTags[0], std::string(kLongTagPrefix) + "MISSING");
  EXPECT_EQ(s.hostTags[0], std::string(kLongTagPrefix) + "MYHUB");
  EXPECT_EQ(s.netUserFile, "NONE");
  EXPECT_EQ(s.workDir, ".\\");
  EXPECT_EQ(s.repDir, ".\\");
  EXPECT_EQ(s.netAdminId, PadRight("NET ADMIN", 25));
  EXPECT_EQ(s.netAdminConf, -1);
  EXPECT_EQ(s.ckPointers, 1);
  EXPECT_EQ(s.dailyLog, 1);
  EXPECT_EQ(s.compressCmd, "PKZIP -M");
  EXPECT_EQ(s.uncompressCmd, "PKUNZIP -O");
  EXPECT_EQ(run().superLog.file, nullptr);
  EXPECT_FALSE(host.Exists("ERROR.LOG"));
}

// The same NODE=5 is kept in the first half and cleared to 0 in the second. The lower-case "none"
// also checks that the value is upper-cased before it is compared with "NONE".
TEST_F(ConfigTest, NodeNumberNeedsANodeStatusFile) {
  host.WriteFile("USERNET.XXX", "x");
  WriteConfig({kSysops[0], kSysops[1], "NODE=5", "NETUSER=usernet.xxx"});
  EXPECT_FALSE(Load());
  EXPECT_EQ(run().config.settings.nodeNum, 5);
  EXPECT_EQ(run().config.settings.netUserFile, "USERNET.XXX");

  Prepare();
  WriteConfig({kSysops[0], kSysops[1], "NODE=5", "NETUSER=none"});
  EXPECT_FALSE(Load());
  EXPECT_EQ(run().config.settings.nodeNum, 0);
  EXPECT_EQ(run().config.settings.netUserFile, "NONE");
}

// The loops add one entry more than the lists hold, 51 for 50 places and 26 for 25. Entries count
// from index 1, so index 49 keeps FROM49, while index 50 first receives FROM50 and then FROM51.
// The TO list must show the same overwrite, or the pairs would no longer match.
TEST_F(ConfigTest, FullListsOverwriteTheirLastSlot) {
  for (int i = 1; i <= 51; ++i)
    ApplyConfigLine(
        run(), "ALIAS=FROM" + std::to_string(i) + ",TO" + std::to_string(i));
  for (int i = 1; i <= 26; ++i)
    ApplyConfigLine(run(), "TCAN=BAD" + std::to_string(i));
  EXPECT_EQ(run().config.names.nameFrom.count, 50);
  EXPECT_EQ(run().config.names.nameTo.count, 50);
  EXPECT_EQ(run().config.names.nameFrom.names[49], PadRight("FROM49", 25));
  EXPECT_EQ(run().config.names.nameFrom.names[50], PadRight("FROM51", 25));
  EXPECT_EQ(run().config.names.nameTo.names[50], PadRight("TO51", 25));
  EXPECT_EQ(run().config.names.tcanNames.count, 25);
  EXPECT_EQ(run().config.names.tcanNames.names[24], PadRight("BAD24", 25));
  EXPECT_EQ(run().config.names.tcanNames.names[25], PadRight("BAD26", 25));
}

// All three spellings append to the same list in file order, so the third value lands at index 3.
TEST_F(ConfigTest, BothTrashCanFromKeywordsFillOneList) {
  Apply({"FRCAN=one", "FROMCAN=two", "FROM_TCAN=three"});
  EXPECT_EQ(run().config.names.fromCanNames.count, 3);
  EXPECT_EQ(run().config.names.fromCanNames.names[3], PadRight("THREE", 25));
}

// The first value splits into JD and JOHN DOE, loses the blanks around the comma and is swapped
// because of the star. The second has no star and keeps its order, even on export.
TEST_F(ConfigTest, TwoWayNameChangeIsSwappedOnExport) {
  Prepare("EXPORT");
  Apply({"HANDLE=*jd , john doe", "HANDLE=bob,robert"});
  EXPECT_EQ(run().config.names.nameFrom.names[1], PadRight("JOHN DOE", 25));
  EXPECT_EQ(run().config.names.nameTo.names[1], PadRight("JD", 25));
  EXPECT_EQ(run().config.names.nameFrom.names[2], PadRight("BOB", 25));
  EXPECT_EQ(run().config.names.nameTo.names[2], PadRight("ROBERT", 25));
}

TEST_F(ConfigTest, NameChangeWithoutCommaIsAFatalError) {
  WriteConfig({kSysops[0], "ALIAS=JOHN DOE", "RUN=never"});
  EXPECT_TRUE(Load());
  EXPECT_NE(Screen().find("ERROR!"), std::string::npos);
  // The fatal message names the line at fault.
  EXPECT_EQ(ErrorLog(), LogLine("Error Code 5  .\\MYHUB.CFG line 2",
                                ".\\MYHUB.CFG line 2"));
  EXPECT_TRUE(host.commands.commands().empty());
}

// The action notes localSysop at the moment each command runs. It is still empty for the first,
// since SYSOP comes a line later, and set for the second.
TEST_F(ConfigTest, RunCommandsEndBeforeTheNextLineIsRead) {
  std::vector<std::string> sysopSeen;
  host.commands.set_action([&](const std::string&) {
    sysopSeen.push_back(run().config.settings.localSysop);
    return 1;  // the result is not looked at
  });
  WriteConfig({"RUN=first", kSysops[0], "RUN=second > out.txt", kSysops[1]});
  EXPECT_FALSE(Load());
  EXPECT_EQ(host.commands.commands(),
            (std::vector<std::string>{"first", "second > out.txt"}));
  EXPECT_EQ(sysopSeen, (std::vector<std::string>{"", "JANE ROE"}));
}

// A result of -1 means that the command could not be started, which is fatal with code 7. An exit
// code such as the 1 in the test above is ignored.
TEST_F(ConfigTest, RunCommandThatCannotStartIsAFatalError) {
  host.commands.set_action([](const std::string&) { return -1; });
  WriteConfig({"RUN=missing", kSysops[0], kSysops[1]});
  EXPECT_TRUE(Load());
  EXPECT_NE(ErrorLog().find("Error Code 7  .\\MYHUB.CFG line 1"),
            std::string::npos);
}

// RUN=look gives the test a moment in the middle of the reading at which to capture the log. The
// opening lines must already be in the file by then, after its old content.
TEST_F(ConfigTest, SuperLogOpensAtOnceWithItsThreeLines) {
  host.WriteFile("ALL.LOG", "old\r\n");
  std::string seen;
  host.commands.set_action([&](const std::string&) {
    seen = host.ReadFile("ALL.LOG");
    return 0;
  });
  WriteConfig({"SUPERLOG= all.log ", "RUN=look", kSysops[0], kSysops[1]});
  EXPECT_FALSE(Load());
  std::string opened = "old\r\n" + std::string(79, '-') +
                       "\r\n  VELT.EXE MessageLog opened 01-26-1993 10:30:00 "
                       "during IMPORT MYHUB\r\n\r\n";
  EXPECT_EQ(seen, opened);
  EXPECT_EQ(run().config.settings.superLog, "ALL.LOG");
  ASSERT_NE(run().superLog.file, nullptr);
  EXPECT_EQ(run().superLog.file->name(), "ALL.LOG");
  // The text must be empty again once the log is open, or a later fatal message would name an
  // operation that is over.
  EXPECT_EQ(run().core.trap.activityText, "");
}

// Both logs receive the same opening lines, so equal sizes mean that the move added nothing more
// to ONE.LOG.
TEST_F(ConfigTest, ASecondSuperLogLineMovesTheLog) {
  Apply({"SUPERLOG=ONE.LOG", "SUPERLOG=TWO.LOG"});
  ASSERT_NE(run().superLog.file, nullptr);
  EXPECT_EQ(run().superLog.file->name(), "TWO.LOG");
  EXPECT_EQ(host.ReadFile("ONE.LOG").size(), host.ReadFile("TWO.LOG").size());
}

// Apply lets RunEnd through to the test, where Load reports it as a bool.
TEST_F(ConfigTest, SuperLogThatCannotBeOpenedIsFatal) {
  EXPECT_THROW(Apply({"SUPERLOG=NODIR\\ALL.LOG"}), RunEnd);
  EXPECT_NE(ErrorLog().find("Opening SuperLog"), std::string::npos);
}

}  // namespace
}  // namespace velt
