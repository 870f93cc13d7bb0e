// The configuration check line by line, on a small board in a temporary
// folder: what velt would ignore, read otherwise or stop at, and the
// folders and message bases the configuration names.
#include "utilities/cfgcheck/config_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_commands.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/temp_dir.h"
#include "platform/real_files.h"
#include "utilities/cfgcheck/nearest_keyword.h"

namespace utility {
namespace {

using platform::testing::TempDir;

// Runs the check on real files in a temporary folder, with a fake environment in which a drive has
// a DOSDRIVE_x only if a test sets one. The table has four conferences, 0 to 3, and the tests rely
// on their order and on the state of each message base.
class ConfigCheck : public ::testing::Test {
 protected:
  ConfigCheck() {
    // Conference 0 has a whole base, 1 a base without its index, 2 none.
    dir_.Write("MSGS/MAIN", std::string(128, ' '));
    // The index only has to exist, so its content does not matter. The base beside it has 128
    // bytes, just enough for its header record.
    dir_.Write("MSGS/MAIN.ndx", std::string(40, '\0'));
    dir_.Write("MSGS/NOINDEX", std::string(128, ' '));
    // Writing a file into WORK is what creates the folder. AFILE below is the opposite case, a
    // plain file where a folder is expected.
    dir_.Write("WORK/.keep", "");
    dir_.Write("AFILE", "x");
    table_.push_back(
        conftable::BuildConferenceEntry("MAIN", "MSGS\\MAIN", 0, true, false));
    table_.push_back(conftable::BuildConferenceEntry("NOINDEX", "MSGS\\NOINDEX",
                                                     0, true, false));
    table_.push_back(
        conftable::BuildConferenceEntry("GONE", "MSGS\\GONE", 0, true, false));
    // No test sets DOSDRIVE_E, so this base fails on its drive letter before any file is looked
    // for.
    table_.push_back(conftable::BuildConferenceEntry("FAR", "E:\\MSGS\\FAR", 0,
                                                     true, false));
  }

  // The problems of a configuration of the two sysop lines and `lines`,
  // as "line: text".
  std::vector<std::string> Check(const std::vector<std::string>& lines,
                                 bool withTable = true) {
    std::string text = "SYSOP=ME\r\nHOSTSYSOP=HUB\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    // Without the table the input carries nullopt, the same state as when VELTCONF cannot be read.
    ConfigCheckInput input{text, std::nullopt};
    if (withTable) input.table = table_;
    std::vector<std::string> out;
    for (const ConfigProblem& p : CheckConfiguration(host_, input))
      out.push_back(std::to_string(p.line) + ": " + p.text);
    return out;
  }

  // The order of these members matters: files_ is built from env_ and dir_, and host_ from the
  // five before it, so each must be declared after what it uses.
  TempDir dir_;
  platform::FakeEnvironment env_;
  platform::RealFileSystem files_{env_, dir_.path()};
  platform::FakeStreams streams_;
  platform::FakeCommandRunner commands_;
  platform::FakeClock clock_;
  ToolHost host_{files_, env_, streams_, commands_, clock_};
  std::vector<conftable::ConferenceEntry> table_;
};

// Each line is checked in a configuration of its own, so one case cannot influence the next, for
// instance through a name list that fills up or a later line that replaces an earlier one.
TEST_F(ConfigCheck, ValuesVeltTakesOtherwiseThanWritten) {
  struct Case {
    std::string line;
    std::string problem;  // "" when the line is fine
  };
  const Case cases[] = {
      {"; a comment = anything", ""},
      {"   ", ""},
      {"sysop=lower case keys are fine", ""},
      {"NODE=99", ""},
      {"NODE=150",
       "NODE=150: node 150 is outside 0 to 99, so velt uses node 0"},
      {"PCB_NODE=-1", "PCB_NODE=-1: node -1 is outside 0 to 99"},
      {"NETADMIN=0", ""},
      {"NETADMIN=5",
       "NETADMIN=5: conference 5 is not in VELTCONF; velt shows \"  Invalid "
       "NetAdmin in cfg\" and uses conference 0"},
      {"NET_NEWS=4",
       "NET_NEWS=4: VELTCONF has conferences 0 to 3 only, so conference 4 has "
       "no message base"},
      {"CONVERT=0,3:4", ""},
      {"CONVERT=0,3:12",
       "CONVERT=0,3:12: tag line 12 is outside 0 to 9, so velt uses tag line "
       "0"},
      {"CONF=4",
       "CONF=4: VELTCONF has conferences 0 to 3 only, so local "
       "conference 4 has no message base"},
      {"CONVERT=-1,2",
       "CONVERT=-1,2: VELTCONF has conferences 0 to 3 only; "
       "velt stops at this line (\"Conference number too "
       "high! --1\")"},
      {"CONVERT=9",
       "CONVERT=9: VELTCONF has conferences 0 to 3 only; velt "
       "stops at this line (\"Conference number too high! - "
       "9\")"},
      {"PRIVATE_CONF=1,3", ""},
      {"PRIVATE_CONF=1,,3",
       "PRIVATE_CONF=1,,3: velt stops reading the list at the empty element; "
       "what follows it is not used"},
      {"PRIVATE_CONF=1,", ""},
      {"IGNORE_ECHO=2,4",
       "IGNORE_ECHO=2,4: VELTCONF has conferences 0 to 3 only, so velt skips "
       "conference 4"},
      {"ANSI=ALL", ""},
      {"ANSI=all",
       "ANSI=all: \"all\" is no number, so velt reads it as conference 0 (ALL "
       "works only in upper case)"},
      {"VTAG=ORIGIN", ""},
      {"VTAG=off", ""},
      {"VTAG=maybe",
       "VTAG=maybe: \"maybe\" is none of Y, N, ON, OFF, ORIGIN; "
       "the tag line style stays as it was"},
      {"KILLQWK=yes", ""},
      {"KILLQWK=",
       "KILLQWK=: \"\" is neither yes nor no (Y..., N..., ON, "
       "OFF); velt does not take it as yes"},
      {"NAME_CHANGE=*OLD NAME, NEW NAME", ""},
      {"ALIAS=OLD NAME",
       "ALIAS=OLD NAME: no \",\" between the two names; velt "
       "stops at this line (error code 5)"},
      {"ZKKEY=0123",
       "ZKKEY=0123: not 144 hexadecimal digits; velt shows "
       "\"Invalid ZKKEY in cfg\" and FIXZK does nothing"},
      {"X=1",
       "\"X=1\": \"=\" before the third character, so velt ignores the "
       "line"},
      {"SYSOP JOHN", "\"SYSOP JOHN\" has no \"=\": velt ignores the line"},
      {"HOST_SYSOP  =X",
       "\"HOST_SYSOP  =X\": the blank before \"=\" makes the "
       "key \"HOST_SYSOP  \" unknown, so velt ignores the "
       "line (write HOST_SYSOP=)"},
      {"QWKPAHT=C:\\QWK",
       "\"QWKPAHT=C:\\QWK\": velt knows no key \"QWKPAHT\" "
       "and ignores the line (nearest keyword: QWKPATH)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems = Check({c.line});
    if (c.problem.empty()) {
      // The message is built only when the expectation fails, that is when there is a first
      // problem to show.
      EXPECT_TRUE(problems.empty()) << c.line << ": " << problems[0];
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.line;
      // Only the start of the text is compared, with 3 characters for "3: " in front. That lets a
      // case give a shortened text, as PCB_NODE=-1 does.
      EXPECT_EQ(problems[0].substr(0, 3 + c.problem.size()), "3: " + c.problem)
          << c.line;
    }
  }
}

// TRUE looks like a yes but is none to velt. The first eleven keys are the rows of kYesNoRows; the
// last two are synonyms, which pass only if the lookup leads back to the row. A row added to that
// set needs its key added here, as the test does not read the set.
TEST_F(ConfigCheck, EveryYesNoKeywordIsChecked) {
  for (const char* key :
       {"FORCE", "NOTAG", "KILLQWK", "CKPOINTERS", "FIXZK", "VERBOSECALLERLOG",
        "EXTENDED", "MAKESYSOP", "CHECK_REP", "COMMENTS", "DAILY", "DAILY_LOG",
        "FORCE_NO_TAG"}) {
    std::vector<std::string> problems = Check({std::string(key) + "=TRUE"});
    ASSERT_FALSE(problems.empty()) << key;
    // Only the first problem is looked at, so a keyword may cause further ones without failing the
    // test.
    EXPECT_NE(problems[0].find("is neither yes nor no"), std::string::npos)
        << key;
  }
}

TEST_F(ConfigCheck, AFullListIsNamedOnceWhereItOverflows) {
  std::vector<std::string> lines;
  // Two entries too many, the 11th and the 12th, show that the overflow is reported at the first
  // of them only.
  for (int i = 1; i <= 12; ++i)
    lines.push_back("TOCAN=NAME " + std::to_string(i));
  std::vector<std::string> problems = Check(lines);
  ASSERT_EQ(problems.size(), 1u);
  // Line 13: the 11th entry of a list of 10.
  EXPECT_EQ(problems[0],
            "13: TOCAN=NAME 11: the list holds 10 entries, so this one and "
            "each after it replaces the last");
  // FRCAN and FROMCAN share their list.
  lines.clear();
  // Odd numbers go to FRCAN and even ones to FROMCAN, 6 and 5 lines. Counted apart, neither would
  // fill a list of 10; together the 11th overflows it.
  for (int i = 1; i <= 11; ++i)
    lines.push_back((i % 2 ? "FRCAN=N" : "FROMCAN=N") + std::to_string(i));
  EXPECT_EQ(Check(lines).size(), 1u);
}

TEST_F(ConfigCheck, MessageBasesOfTheExchangedConferences) {
  EXPECT_EQ(Check({"CONVERT=0,1", "CONVERT=1,2", "CONVERT=2,3", "CONVERT=3,4",
                   "CONVERT=2,-1"}),
            (std::vector<std::string>{
                "4: conference 1 (NOINDEX, exchanged as host conference 2): "
                "the index \"MSGS\\NOINDEX.ndx\" of its message base does not "
                "exist",
                "6: conference 3 (FAR, exchanged as host conference 4): its "
                "message base \"E:\\MSGS\\FAR\": drive E: needs DOSDRIVE_E, "
                "which is not set",
            }));
  // No CONVERT line is needed here: a NETNEWS conference has its base checked on its own account.
  EXPECT_EQ(Check({"NETNEWS=2"}),
            (std::vector<std::string>{
                "3: conference 2 (GONE, NETNEWS): its message base "
                "\"MSGS\\GONE\" does not exist"}));
  // Five bytes are fewer than the 128 of the header record. The index is written as well, so the
  // short base is the only thing wrong with this conference.
  dir_.Write("MSGS/GONE", "short");
  dir_.Write("MSGS/GONE.ndx", "");
  EXPECT_EQ(Check({"CONVERT=2"}),
            (std::vector<std::string>{
                "3: conference 2 (GONE, exchanged as host conference 2): its "
                "message base \"MSGS\\GONE\" is shorter than its header "
                "record; velt takes it for missing"}));
}

TEST_F(ConfigCheck, FoldersAndFiles) {
  // A trailing backslash, a name in lower case and the current folder are all accepted as folders.
  EXPECT_TRUE(Check({"WORKDIR=WORK\\", "QWKPATH=work", "REPDIR=.\\"}).empty());
  EXPECT_EQ(Check({"WORKDIR=NOWHERE", "QWK=AFILE;comment", "NETUSER=USERNET"}),
            (std::vector<std::string>{
                "3: the work folder \"NOWHERE\": not found; velt warns and "
                "works in the current folder",
                "4: the QWK folder \"AFILE\": not a folder; velt finds no mail "
                "packet there",
                "5: the node status file \"USERNET\" does not exist; velt "
                "warns (\"  Invalid NETUSER= in config file\")",
            }));
  // Without WORKDIR the environment names the work folder.
  env_.Set("TMP", "WORK");
  env_.Set("QWORKDIR", "GONE");
  EXPECT_EQ(Check({}), (std::vector<std::string>{
                           "0: the work folder \"GONE\" (from QWORKDIR, as "
                           "WORKDIR is not set): not found; velt warns and "
                           "works in the current folder"}));
  // QWORKDIR still names the missing folder; a WORKDIR line keeps it from being looked at.
  EXPECT_TRUE(Check({"WORKDIR=WORK"}).empty());
  EXPECT_EQ(Check({"WORKDIR=WORK", "CALLERLOG=Z:\\PCB\\CALLER"}),
            (std::vector<std::string>{
                "4: CALLERLOG=Z:\\PCB\\CALLER: drive Z: needs DOSDRIVE_Z, "
                "which is not set"}));
}

TEST_F(ConfigCheck, WithoutTheTableOnlyWhatNeedsNoTable) {
  // All three numbers would be too high for the table of four, but without a table there is no
  // upper limit to compare with.
  EXPECT_TRUE(
      Check({"CONVERT=50", "NETADMIN=70", "PRIVATE_CONF=99"}, false).empty());
  // A negative number is wrong whatever the table holds, so it is reported even without one.
  EXPECT_EQ(Check({"CONVERT=-2"}, false).size(), 1u);
}

TEST(NearestKeyword, MistypedKeys) {
  // Three steps: K becomes S, E becomes I, and G is added. From an empty word each letter of the
  // other is one step.
  EXPECT_EQ(EditDistance("KITTEN", "SITTING"), 3u);
  EXPECT_EQ(EditDistance("", "ABC"), 3u);
  EXPECT_EQ(NearestKeyword("HOSTSYSOPP"), "HOSTSYSOP");
  // Two letters that changed places still lead to the right keyword, as does the letter left out
  // in CONVRT.
  EXPECT_EQ(NearestKeyword("WROKDIR"), "WORKDIR");
  EXPECT_EQ(NearestKeyword("CONVRT"), "CONVERT");
  // A very long key must still get some suggestion; which one does not matter.
  EXPECT_EQ(NearestKeyword(std::string(100000, 'Q')).empty(), false);
}

}  // namespace
}  // namespace utility
