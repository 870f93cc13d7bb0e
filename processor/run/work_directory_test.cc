// Settling the work directory: WORKDIR, the environment, the write test
// and the fall-back to the current directory.
#include "processor/run/work_directory.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/run/testing/config_bench.h"

namespace velt {
namespace {

// Uses the ConfigTest bench, with directories prepared for WORKDIR and the three environment
// variables to name.
class WorkDirTest : public ConfigTest {
 protected:
  // Writing a keep file is what creates its directory; without it the write test would fail and
  // every choice would fall back.
  void SetUp() override {
    for (const char* d : {"FILE", "T1", "T2", "Q"})
      host.WriteFile(std::string(d) + "/keep", "x");
  }
  std::string Settle() {
    SettleWorkDirectory(run());
    return run().config.settings.workDir;
  }
};

TEST_F(WorkDirTest, WorkdirFromTheFileWinsOverTheEnvironment) {
  host.env.Set("QWORKDIR", "Q");
  // The value is given in lower case without a separator, and must come out in upper case with
  // one.
  Apply({"WORKDIR=file"});
  EXPECT_EQ(Settle(), "FILE\\");
  EXPECT_EQ(Screen().find("Set working dir by environ"), std::string::npos);
}

// QWORKDIR beats TEMP, which beats TMP, and an empty variable counts as unset, so T1 with two
// empty ones gives T1\. A forward slash at the end is kept and gets no backslash after it.
TEST_F(WorkDirTest, EnvironmentOrder) {
  struct {
    const char *tmp, *temp, *qworkdir, *want;
  } cases[] = {
      {nullptr, nullptr, nullptr, ".\\"}, {"T1", nullptr, nullptr, "T1\\"},
      {"T1", "T2", nullptr, "T2\\"},      {"T1", "T2", "Q\\", "Q\\"},
      {"T1", nullptr, "Q", "Q\\"},        {"T1", "", "", "T1\\"},
      {"T1/", nullptr, nullptr, "T1/"},
  };
  for (const auto& c : cases) {
    // A new bench for each case, so that variables set by an earlier one do not linger.
    ConfigBench t;
    for (const char* d : {"T1", "T2", "Q"})
      t.host.WriteFile(std::string(d) + "/keep", "x");
    if (c.tmp) t.host.env.Set("TMP", c.tmp);
    if (c.temp) t.host.env.Set("TEMP", c.temp);
    if (c.qworkdir) t.host.env.Set("QWORKDIR", c.qworkdir);
    SettleWorkDirectory(t.run());
    EXPECT_EQ(t.run().config.settings.workDir, c.want) << c.want;
  }
}

TEST_F(WorkDirTest, EnvironmentChoiceIsShown) {
  host.env.Set("TEMP", "T2");
  Settle();
  EXPECT_EQ(host.screen.RowText(1).substr(0, 26), "Set working dir by environ");
  // The directory is shown as the variable gave it, before the separator is added.
  EXPECT_EQ(host.screen.TextAt(1, 45, 4), "[T2]");
  EXPECT_EQ(host.screen.CellAt(1, 1).attr, kLightGreen);
  // The colour is put back to green after the light green message.
  EXPECT_EQ(run().core.console.foreground(), kGreen);
}

TEST_F(WorkDirTest, TheTestFileIsDeletedOlderOneIncluded) {
  // COMPRESS.LOG is the name the write test uses, so a leftover is removed along with the test's
  // own file.
  host.WriteFile("FILE/COMPRESS.LOG", "left over");
  Apply({"WORKDIR=FILE\\"});
  EXPECT_EQ(Settle(), "FILE\\");
  EXPECT_FALSE(host.Exists("FILE/COMPRESS.LOG"));
  EXPECT_TRUE(host.Exists("FILE/keep"));
  EXPECT_FALSE(host.Exists("ERROR.LOG"));
}

TEST_F(WorkDirTest, MissingDirectoryFallsBackToTheCurrentOne) {
  host.env.Set("TMP", "NOWHERE");
  EXPECT_EQ(Settle(), ".\\");
  const char* warning =
      "WARNING: Workdir does not exist -- will use current instead.";
  // The log holds the warning alone: the failed write test must not leave an error of its own.
  EXPECT_EQ(ErrorLog(), LogLine(warning));
  EXPECT_EQ(AttrOf(warning), kYellow);
}

}  // namespace
}  // namespace velt
