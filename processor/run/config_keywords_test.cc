// Every row of the keyword table: each synonym, with a value of each kind
// the row accepts, must set what the row stands for.
#include "processor/run/config_keywords.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/identity.h"
#include "processor/routing/settings.h"
#include "processor/run/testing/config_bench.h"

namespace velt {
namespace {

using common::PadRight;

// One value for a row's keywords. It is tried with every synonym, each time on a new bench, so a
// check may rely on starting values and need not allow for earlier cases.
struct Case {
  std::string value;
  // Checks the run after "<synonym>=<value>"; `synonym` is the keyword's
  // position in its row.
  std::function<void(ConfigBench& t, Run& run, int synonym)> check;
  // Prepares the run before the line is applied. It is needed where the point is that a value is
  // kept: ARCHIVE=internal starts from 1 and must leave 1, which the default of 0 could not show.
  std::function<void(Run& run)> before = nullptr;
};

// The expected form of one table row. The keywords must be spelled and ordered as in KeywordTable,
// since their position is also the synonym number handed to the checks.
struct Row {
  std::vector<std::string> keywords;
  std::vector<Case> cases;
};

// A yes/no setting: the values every yes/no keyword must read alike.
std::vector<Case> YesNoCases(int16_t Settings::*field) {
  auto is = [field](int16_t want) {
    return [field, want](ConfigBench&, Run& run, int) {
      EXPECT_EQ(run.config.settings.*field, want);
    };
  };
  // Three results are possible: 1, 0, and 3 for anything that is neither a yes nor a no, the empty
  // value included.
  return {{"yes", is(1)}, {"OFF", is(0)}, {"TRUE", is(3)}, {"", is(3)}};
}

// Checks shared by the keywords that add to a name list. A name is stored in upper case without
// its leading blanks and at a fixed width of 25: a shorter one is padded and a longer one is cut.
template <size_t N>
std::vector<Case> NameEntryCases(NameList<N> NameLists::*list) {
  return {
      {"  bad guy",
       [list](ConfigBench&, Run& run, int) {
         EXPECT_EQ((run.config.names.*list).count, 1);
         // Entries are numbered from 1, so the first name added is names[1] and count is also the
         // index of the last one.
         EXPECT_EQ((run.config.names.*list).names[1], PadRight("BAD GUY", 25));
       }},
      {"a name much longer than twenty-five",
       [list](ConfigBench&, Run& run, int) {
         EXPECT_EQ((run.config.names.*list).names[1],
                   "A NAME MUCH LONGER THAN T");
       }},
  };
}

// Builds the cases for a list of conference numbers. The bit is a parameter because several
// keywords read the same kind of list and differ only in the flag they set.
std::vector<Case> FlagListCases(int16_t bit) {
  auto flagged = [bit](std::vector<int> confs) {
    return [bit, confs](ConfigBench&, Run& run, int) {
      // Walks through every conference up to and including confCount, so a flag set on a
      // conference that was not named fails as surely as one that is missing.
      for (int c = 0; c <= run.confCount; ++c) {
        bool want = std::find(confs.begin(), confs.end(), c) != confs.end();
        EXPECT_EQ(
            (run.config.maps.confFlags[static_cast<size_t>(c)] & bit) != 0,
            want)
            << "conference " << c;
      }
    };
  };
  // An empty item ends the list: "1,,3" flags 1 but not 3, and ",1" flags nothing, while a
  // trailing comma does no harm. A number out of range is only skipped, so "10,-1,3" still reaches
  // 3. Here 10 equals confCount and is not flagged, although NETADMIN accepts that same number.
  return {{"2, 4 ,9", flagged({2, 4, 9})},
          {"1,,3", flagged({1})},
          {"3,5,", flagged({3, 5})},
          {",1", flagged({})},
          {"10,-1,3", flagged({3})}};
}

std::vector<Case> TagCases(std::array<std::string, 10> Settings::*list,
                           bool bySynonym) {
  // The value has blanks at both ends and an equals sign inside. It must arrive unchanged, which
  // shows that the line is split at its first equals sign only and that tag lines are not trimmed.
  return {{" My Board = Best ",
           [list, bySynonym](ConfigBench&, Run& run, int synonym) {
             // For TAG0 to TAG9 and HTAG0 to HTAG9 the slot follows the keyword, and for the other
             // tag keywords it is 0 whichever synonym was used.
             size_t slot = bySynonym ? static_cast<size_t>(synonym) : 0;
             EXPECT_EQ((run.config.settings.*list)[slot], " My Board = Best ");
           }}};
}

// A macro, since the field name is pasted behind the settings object. The result is a lambda
// without captures that fits Case::check.
#define TEXT_IS(field, want)                                 \
  [](ConfigBench&, Run& run, int) {                          \
    EXPECT_EQ(run.config.settings.field, std::string(want)); \
  }
// The counterpart for numeric settings, which are compared without a conversion to text.
#define NUMBER_IS(field, want)                  \
  [](ConfigBench&, Run& run, int) {             \
    EXPECT_EQ(run.config.settings.field, want); \
  }

// The expected table, in the order of KeywordTable. Each call builds it anew, so the two tests
// that use it share nothing.
std::vector<Row> Rows() {
  return {
      {{"VTAG", "VELTTAG", "VELT_TAG", "V_TAG"},
       {{"n",
         [](ConfigBench&, Run& run, int) {
           // The prefix is checked along with the mode, because one VTAG value sets both.
           EXPECT_EQ(run.config.settings.tagMode, 0);
           EXPECT_EQ(run.config.tagPrefix, kShortTagPrefix);
         }},
        {"ON",
         [](ConfigBench&, Run& run, int) {
           // The prefix is preset to "old" for this case, so the check passes only if the line
           // itself wrote the long prefix and not because that was already there.
           EXPECT_EQ(run.config.settings.tagMode, 1);
           EXPECT_EQ(run.config.tagPrefix, kLongTagPrefix);
         },
         [](Run& run) { run.config.tagPrefix = "old"; }},
        {"origin",
         [](ConfigBench&, Run& run, int) {
           EXPECT_EQ(run.config.settings.tagMode, 2);
           EXPECT_EQ(run.config.tagPrefix, " * ORIGIN:");
         }},
        {"MAYBE",
         [](ConfigBench&, Run& run, int) {
           // A value that is not recognised still changes the mode, to 3, but leaves the prefix
           // alone, so the preset "old" survives.
           EXPECT_EQ(run.config.settings.tagMode, 3);
           EXPECT_EQ(run.config.tagPrefix, "old");
         },
         [](Run& run) { run.config.tagPrefix = "old"; }}}},
      {{"BBSKEY", "BBS_KEY", "BBS_KEYCODE", "KEYCODE"},
       {{"  #", TEXT_IS(netTagChar, "#")},
        {"x!", TEXT_IS(netTagChar, "x")},
        {"   ", TEXT_IS(netTagChar, "@")},
        {"", TEXT_IS(netTagChar, "@")}}},
      {{"REPLY_PROCESS", "REPLYPROCESS"},
       {{" new", TEXT_IS(replyProcess, "N")},
        {"append", TEXT_IS(replyProcess, "A")},
        {"", TEXT_IS(replyProcess, "N")}}},
      {{"NAME_CHANGE", "CHANGE_NAME", "HANDLE", "ALIAS"},
       {{"  john doe , big john ",
         [](ConfigBench&, Run& run, int) {
           // Each line adds one name to both lists, and the two belong together by sharing an
           // index. Blanks around either name are dropped.
           EXPECT_EQ(run.config.names.nameFrom.count, 1);
           EXPECT_EQ(run.config.names.nameTo.count, 1);
           EXPECT_EQ(run.config.names.nameFrom.names[1],
                     PadRight("JOHN DOE", 25));
           EXPECT_EQ(run.config.names.nameTo.names[1],
                     PadRight("BIG JOHN", 25));
         }},
        {"*jd,john doe",
         [](ConfigBench&, Run& run, int) {
           // Imports keep the written direction.
           EXPECT_EQ(run.config.names.nameFrom.names[1], PadRight("JD", 25));
           // The leading asterisk marks the line and is not stored as part of the name.
           EXPECT_EQ(run.config.names.nameTo.names[1],
                     PadRight("JOHN DOE", 25));
         }}}},
      {{"CONVERT", "CONFERENCE", "CONF"},
       {{"5,3:4",
         [](ConfigBench&, Run& run, int) {
           EXPECT_EQ(run.config.maps.confMap[5], 3);
           EXPECT_EQ(run.config.maps.confTagIdx[5], 4);
           EXPECT_EQ(run.config.maps.maxLocal, 5);
           EXPECT_EQ(run.config.maps.maxHost, 3);
         }}}},
      {{"HOST_SYSOP", "HOSTSYSOP"},
       {{" Joe Host ", TEXT_IS(hostSysop, " JOE HOST ")}}},
      {{"SYSOP", "LOCALSYSOP", "LOCAL_SYSOP"},
       {{"Jane Roe", TEXT_IS(localSysop, "JANE ROE")}}},
      {{"HOST_ORIGIN", "HOST_TAG", "HOST_TAGLINE", "HOSTORIGIN", "HOSTTAG"},
       TagCases(&Settings::hostTags, false)},
      {{"ORIGIN", "TAG", "TAGLINE", "LOCALTAG", "LOCAL_TAG"},
       TagCases(&Settings::localTags, false)},
      {{"PKARC", "PKPAK", "ARC", "PAK", "PKZIP", "ZIP", "COMPRESS"},
       {{" zip -q -r", TEXT_IS(compressCmd, " zip -q -r")}}},
      {{"PKXARC", "PKUNPAK", "UNARC", "UNPAK", "PKUNZIP", "UNZIP",
        "UNCOMPRESS"},
       {{"unzip -o", TEXT_IS(uncompressCmd, "unzip -o")}}},
      {{"WORKDIR"}, {{"c:\\work ", TEXT_IS(workDir, "C:\\WORK ")}}},
      {{"SEND_PRIVATE", "PRIVATE", "SENDPRIVATE"},
       {{"yes", TEXT_IS(sendPrivate, "Y")},
        {" Y", TEXT_IS(sendPrivate, " ")},
        {"", TEXT_IS(sendPrivate, " ")}}},
      {{"NODE", "PCB_NODE", "NODE_NUMBER", "PCBNODE", "NODENUMBER"},
       {{" 7", NUMBER_IS(nodeNum, 7)},
        {"99", NUMBER_IS(nodeNum, 99)},
        {"2.5", NUMBER_IS(nodeNum, 2)},
        {"150", NUMBER_IS(nodeNum, 0)},
        {"-1", NUMBER_IS(nodeNum, 0)},
        {"two", NUMBER_IS(nodeNum, 0)}}},
      {{"NETUSER", "NETUSERS", "NETDATA", "USERNET", "NETINFO"},
       {{"", TEXT_IS(netUserFile, "NONE")},
        {"None", TEXT_IS(netUserFile, "NONE")},
        {"usernet.xxx",
         [](ConfigBench& t, Run& run, int) {
           // The test loop creates USERNET.XXX beforehand, so the file is found and no warning
           // appears. The colour is light green at the end whether or not there was a warning.
           EXPECT_EQ(run.config.settings.netUserFile, "USERNET.XXX");
           EXPECT_EQ(t.Screen().find("Invalid NETUSER"), std::string::npos);
           EXPECT_EQ(run.core.console.foreground(), kLightGreen);
         }},
        {"nofile.dat",
         [](ConfigBench& t, Run& run, int) {
           // A missing file is only a screen warning: the name is kept.
           EXPECT_EQ(run.config.settings.netUserFile, "NOFILE.DAT");
           // The warning shows the name in upper case, as it was stored, and not as it was typed.
           EXPECT_EQ(t.AttrOf("  Invalid NETUSER= in config file - NOFILE.DAT"),
                     kLightCyan);
           EXPECT_FALSE(t.host.Exists("ERROR.LOG"));
           // Looking for the file must not create it. Both spellings are tested because the name
           // is turned to upper case before the lookup.
           EXPECT_FALSE(t.host.Exists("nofile.dat"));
           EXPECT_FALSE(t.host.Exists("NOFILE.DAT"));
           EXPECT_EQ(run.core.console.foreground(), kLightGreen);
         }}}},
      {{"QWK", "QWKS", "QWKPATH", "QWK_PATH", "QWKPACKETS", "QWK_PACKETS"},
       {{" c:\\qwk;d:\\old", TEXT_IS(qwkPath, " C:\\QWK")},
        {"c:\\in\\", TEXT_IS(qwkPath, "C:\\IN\\")}}},
      {{"ARCHIVE"},
       {{"ext", NUMBER_IS(archiveExternal, 1)},
        {"internal", NUMBER_IS(archiveExternal, 0)},
        {"internal", NUMBER_IS(archiveExternal, 1),
         [](Run& run) { run.config.settings.archiveExternal = 1; }}}},
      {{"TCAN", "TRASHCAN", "TRASH", "BADUSER", "BAD_USER"},
       NameEntryCases(&NameLists::tcanNames)},
      {{"TOCAN", "TRASHCAN_TO", "TO_TCAN"},
       NameEntryCases(&NameLists::toCanNames)},
      {{"FRCAN", "TRASHCAN_FROM"}, NameEntryCases(&NameLists::fromCanNames)},
      {{"FROMCAN", "FROM_TCAN"}, NameEntryCases(&NameLists::fromCanNames)},
      {{"FORCE", "FORCE_TAG", "FORCETAG"}, YesNoCases(&Settings::forceTag)},
      {{"NOTAG", "FORCE_NO_TAG", "FORCENOTAG"}, YesNoCases(&Settings::noTag)},
      {{"PRIVATE_CONF", "PRIVATECONF"}, FlagListCases(CF_PRIVATE)},
      {{"IGNORE_ECHO", "IGNOREECHO"}, FlagListCases(CF_IGNORE_ECHO)},
      {{"PRIVATE_USER", "SPECIAL_USER", "PRIVATE_MAIL", "PRIVATEMAIL",
        "PRIVATEUSER", "SPECIALUSER"},
       NameEntryCases(&NameLists::privateUsers)},
      {{"KILLQWK", "KILL_QWK", "DELETEQWK", "DELETE_QWK"},
       YesNoCases(&Settings::killQwk)},
      {{"DUPCHECK", "DUP_CHECK"}, YesNoCases(&Settings::dupCheck)},
      {{"IMPORTJOURNAL", "IMPORT_JOURNAL"},
       YesNoCases(&Settings::importJournal)},
      {{"REPLOC", "REPPATH", "REP_PATH", "REPDIR", "REP_DIR"},
       {{" c:\\rep ", TEXT_IS(repDir, "C:\\REP\\")},
        {"d:\\out\\", TEXT_IS(repDir, "D:\\OUT\\")},
        {"", TEXT_IS(repDir, "\\")}}},
      {{"NETADMIN", "NET_ADMIN", "NET_ADMIN_CONF"},
       {{"10",
         [](ConfigBench& t, Run& run, int) {
           // The bench has ten conferences, so 10 is the highest number accepted and 11 in the
           // next case is the first refused. The absent log shows that the limit itself raises no
           // warning.
           EXPECT_EQ(run.config.settings.netAdminConf, 10);
           EXPECT_FALSE(t.host.Exists("ERROR.LOG"));
         }},
        {"11",
         [](ConfigBench& t, Run& run, int) {
           // A refused number becomes 0 and does not stop the run, unlike a CONVERT line with a
           // local number that is too high.
           EXPECT_EQ(run.config.settings.netAdminConf, 0);
           EXPECT_EQ(t.ErrorLog(), LogLine("  Invalid NetAdmin in cfg"));
           EXPECT_EQ(t.AttrOf("  Invalid NetAdmin in cfg"), kYellow);
         }},
        {"-1", NUMBER_IS(netAdminConf, 0)}}},
      {{"NETNEWS", "NET_NEWS", "NET_NEWS_CONF"},
       {{" 3", NUMBER_IS(netNewsConf, 3)},
        {"-1",
         [](ConfigBench& t, Run& run, int) {
           // Numbers below 0 take the same path as those above the limit, and the warning names
           // its own keyword.
           EXPECT_EQ(run.config.settings.netNewsConf, 0);
           EXPECT_EQ(t.ErrorLog(), LogLine("  Invalid NetNEWS in cfg"));
           EXPECT_EQ(t.AttrOf("  Invalid NetNEWS in cfg"), kYellow);
         }}}},
      {{"NETADMIN_ID", "NETADMIN_NAME", "NET_ADMIN_NAME", "NET_ADMIN_ID",
        "NETADMINID"},
       {{"  net boss ", TEXT_IS(netAdminId, PadRight("NET BOSS", 25))}}},
      {{"NETSUBJECT", "NET_SUBJECT"},
       {{" net news ", TEXT_IS(netSubject, "NET NEWS")}}},
      {{"CONFREPORT", "CONF_REPORT", "REPORT_FILE", "REPORTFILE"},
       {{" hub.rpt ", TEXT_IS(reportFile, "HUB.RPT")}}},
      {{"SUPERLOG", "ALLMESSAGELOG"},
       {{" all.log ",
         [](ConfigBench& t, Run& run, int) {
           EXPECT_EQ(run.config.settings.superLog, "ALL.LOG");
           // The log is opened while the line is being applied, so both the handle and the file
           // exist as soon as the keyword has been read.
           EXPECT_NE(run.superLog.file, nullptr);
           EXPECT_TRUE(t.host.Exists("ALL.LOG"));
           // The activity text must be empty again once the log is open, so that a later error is
           // not reported under this step.
           EXPECT_EQ(run.core.trap.activityText, "");
         }}}},
      {{"CKPOINTERS", "CHECKPOINTERS", "CHECK_POINTERS"},
       YesNoCases(&Settings::ckPointers)},
      {{"FIXZK", "FIX_ZK_TAGS"}, YesNoCases(&Settings::fixZkTags)},
      {{"RUN"},
       {{" copy a.b c:\\x > nul",
         [](ConfigBench& t, Run&, int) {
           // Asserting the count first keeps the next line from indexing an empty list. The
           // command keeps its leading blank and its redirection because it is passed on as
           // written.
           ASSERT_EQ(t.host.commands.commands().size(), 1u);
           EXPECT_EQ(t.host.commands.commands()[0], " copy a.b c:\\x > nul");
         }}}},
      {{"TAG0", "TAG1", "TAG2", "TAG3", "TAG4", "TAG5", "TAG6", "TAG7", "TAG8",
        "TAG9"},
       TagCases(&Settings::localTags, true)},
      {{"HTAG0", "HTAG1", "HTAG2", "HTAG3", "HTAG4", "HTAG5", "HTAG6", "HTAG7",
        "HTAG8", "HTAG9"},
       TagCases(&Settings::hostTags, true)},
      {{"CALLERLOG", "CALLER_LOG", "CALLERS"},
       {{" c:\\pcb\\caller ", TEXT_IS(callerLogPath, "C:\\PCB\\CALLER")}}},
      {{"VERBOSECALLERLOG", "VERBOSE_CALLER_LOG", "LONG_CALLER_LOG",
        "LONGCALLER"},
       YesNoCases(&Settings::verboseCallerLog)},
      {{"EXTENDED", "EXTENDED_CONFS", "EXTENDEDCONFS"},
       {{"YES",
         [](ConfigBench&, Run& run, int) {
           // Recognised, and nothing depends on it.
           Settings defaults;
           // Compares a sample of two settings with a fresh Settings object. A setting that
           // EXTENDED changed elsewhere would not be noticed here.
           EXPECT_EQ(run.config.settings.forceTag, defaults.forceTag);
           EXPECT_EQ(run.config.settings.tagMode, defaults.tagMode);
         }}}},
      {{"MAKESYSOP", "MAKE_SYSOP"}, YesNoCases(&Settings::makeSysop)},
      {{"CHECK_REP", "CHECKREP"}, YesNoCases(&Settings::checkRep)},
      {{"ANSI", "ALLOW_ANSI", "ANSICONF"},
       [] {
         // ANSI accepts the same lists as the other flag keywords and adds a word for every
         // conference, so the common cases are extended inside a lambda that is called on the
         // spot.
         std::vector<Case> cases = FlagListCases(CF_ANSI);
         auto flagsAll = [](ConfigBench&, Run& run, int) {
           // Runs to confCount - 1, which matches the list cases, where the number confCount
           // itself is not flagged.
           for (int c = 0; c < run.confCount; ++c)
             EXPECT_TRUE(run.config.maps.confFlags[static_cast<size_t>(c)] &
                         CF_ANSI)
                 << "conference " << c;
         };
         cases.push_back({"ALL", flagsAll});
         // A value that merely begins with ALL counts as ALL.
         cases.push_back({"ALLOW", flagsAll});
         // Only upper case means every conference; "all" reads as 0.
         cases.push_back(
             {"all", [](ConfigBench&, Run& run, int) {
                // Text that is not a number reads as 0, so conference 0 gets the flag. The
                // comparison is with the whole entry and not just the bit, so any other flag would
                // fail too.
                EXPECT_EQ(run.config.maps.confFlags[0], CF_ANSI);
                for (int c = 1; c <= run.confCount; ++c)
                  EXPECT_EQ(run.config.maps.confFlags[static_cast<size_t>(c)],
                            0);
              }});
         return cases;
       }()},
      {{"COMMENTS", "SENDCOMMENTS", "SEND_COMMENTS"},
       YesNoCases(&Settings::sendComments)},
      {{"DAILY", "DAILYLOG", "DAILY_LOG"}, YesNoCases(&Settings::dailyLog)},
      {{"TCANTAG", "TCAN_TAG"},
       {{"  [Trash Me]  ", TEXT_IS(tcanTag, "[Trash Me]")}}},
      {{"ZKKEY", "ZK_KEY"},
       {{std::string(144, 'a'), TEXT_IS(zkKey, std::string(72, '\xaa'))},
        {"0a1b",
         [](ConfigBench& t, Run& run, int) {
           // Two hexadecimal digits make one byte: the 144 digits of the case before give 72 bytes
           // of 0xAA. Four digits are not a whole key, so none is stored and the warning is
           // logged.
           EXPECT_EQ(run.config.settings.zkKey, "");
           EXPECT_EQ(t.ErrorLog(), LogLine("  Invalid ZKKEY in cfg"));
         }}}},
  };
}

// Guards the order as well as the spelling, because the first matching row wins and the numbered
// tag lines take their slot from the keyword's position.
TEST(KeywordTable, ListsEveryKeywordInTheOrderTried) {
  std::vector<Row> rows = Rows();
  const std::vector<KeywordRow>& table = KeywordTable();
  // Must stop the test on a mismatch, since the loop indexes both tables with the same r.
  ASSERT_EQ(table.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::string> have(table[r].keywords.begin(),
                                  table[r].keywords.end());
    EXPECT_EQ(have, rows[r].keywords) << "row " << r;
  }
}

TEST(KeywordTable, EverySynonymSetsItsSettingFromEachKindOfValue) {
  for (const Row& row : Rows()) {
    for (size_t k = 0; k < row.keywords.size(); ++k) {
      // Keys are compared in upper case: every other synonym is written
      // in lower case.
      std::string keyword = row.keywords[k];
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF.
      if (k % 2)
        for (char& ch : keyword)
          ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (const Case& c : row.cases) {
        SCOPED_TRACE(keyword + "=" + c.value);
        // A new bench for each case keeps results apart: with a shared one the second name added
        // would make count 2 and the checks for 1 would fail.
        ConfigBench t;
        // Only the NETUSER case needs this file. Its name is in upper case because the value is
        // converted before the file is looked for.
        t.host.WriteFile("USERNET.XXX", "x");
        // Has to come after the bench is built and before the line is applied, or the preset would
        // be lost or would overwrite the result.
        if (c.before) c.before(t.run());
        ApplyConfigLine(t.run(), keyword + "=" + c.value, 1);
        // k equals the position FindKeyword reports for this synonym, which is how the TAGn checks
        // know the slot to look in.
        c.check(t, t.run(), static_cast<int>(k));
      }
    }
  }
}

// Letter case does not matter but blanks do: " YES" and "ON " read as 3, like any unknown word.
// "1" is also 3 and not a yes, so code that tests a setting for non-zero treats 1 and 3 alike.
TEST(YesNo, ReadsYesNoAndEverythingElse) {
  struct {
    const char* value;
    int16_t want;
  } cases[] = {{"YES", 1}, {"Y", 1},    {"yes", 1},  {"ON", 1},  {"on", 1},
               {"NO", 0},  {"N", 0},    {"NONE", 0}, {"OFF", 0}, {"off", 0},
               {"", 3},    {"TRUE", 3}, {" YES", 3}, {"ON ", 3}, {"1", 3}};
  for (const auto& c : cases) EXPECT_EQ(YesNo(c.value), c.want) << c.value;
}

}  // namespace
}  // namespace velt
