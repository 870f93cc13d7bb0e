/*
 * Runs real shell commands in temporary directories and judges them by exit status and by the
 * files they leave. Quoting is checked both as text and by sending a string through the shell.
 * Further tests cover the two texts of a built command, waiting, the search path, and packing and
 * unpacking with the project's own tools.
 */
#include "platform/real_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fakes/test_util.h"
#include "platform/stop_signals.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(ShellQuote, Words) {
  EXPECT_EQ(ShellQuote("PKZIP"), "PKZIP");
  EXPECT_EQ(ShellQuote("/srv/bbs/C/REP/MYHUB.REP"), "/srv/bbs/C/REP/MYHUB.REP");
  EXPECT_EQ(ShellQuote(""), "''");
  EXPECT_EQ(ShellQuote("a b"), "'a b'");
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
  // Left bare at the start of a command, this would be read as a variable assignment.
  EXPECT_EQ(ShellQuote("A=1"), "'A=1'");
  EXPECT_EQ(ShellQuote("C:\\WORK\\"), "'C:\\WORK\\'");
}

TEST(ShellQuote, SurvivesTheShell) {
  TempDir tmp;
  RealCommandRunner runner("");
  // Printed with %s, so printf leaves the backslash alone and only the shell could alter the
  // string.
  const std::string weird = "a b'c\"$HOME`echo x`\\n;*|&<>~ \t!";
  std::string out = tmp / "out";
  EXPECT_EQ(
      runner.Run("printf %s " + ShellQuote(weird) + " >" + ShellQuote(out)), 0);
  EXPECT_EQ(ReadFile(out), weird);
}

// In a child process of its own (the stop flag stays set): a stop signal
// that arrives while a command runs leaves the wait for it whole.
void CommandSignallingItsCaller(const std::string& done) {
  CatchStopSignals();
  RealCommandRunner runner("");
  // The runner spawns this shell directly, so $PPID is the process waiting for it; the sleep keeps
  // the shell running while the signal arrives there.
  int status = runner.Run("kill -TERM $PPID; sleep 0.2; echo done >" +
                          ShellQuote(done) + "; exit 4");
  // The exit code tells what failed: 1 the command's status was lost, 2 its output was not there,
  // 3 the stop request was not noted.
  if (status != 4) _exit(1);
  if (ReadFile(done) != "done\n") _exit(2);
  _exit(StopRequested() ? 0 : 3);
}

// EXPECT_EXIT runs the statement in a separate process, so neither the signal nor the stop flag
// touches the other tests.
TEST(RealCommandRunner, StopSignalDoesNotCutTheWaitShort) {
  TempDir tmp;
  EXPECT_EXIT(CommandSignallingItsCaller(tmp / "done"),
              ::testing::ExitedWithCode(0), "");
}

TEST(CommandBuilder, TwoTexts) {
  Command c = CommandBuilder()
                  .Text("PKUNZIP -O ")
                  .File("C:\\REP\\MY HUB.REP", "/srv/c/REP/MY HUB.REP")
                  .Text(" ")
                  .Word("MY HUB.MSG")
                  .Text(" ")
                  .File("", "")
                  .Word("")
                  .Text(" >")
                  .File("COMPRESS.LOG", "/srv/COMPRESS.LOG")
                  .ShellOnly(" 2>&1")
                  .command();
  // The empty File and Word add nothing to either text, so the space before them and the one in "
  // >" end up side by side.
  EXPECT_EQ(c.shown,
            "PKUNZIP -O C:\\REP\\MY HUB.REP MY HUB.MSG  >COMPRESS.LOG");
  EXPECT_EQ(c.shell,
            "PKUNZIP -O '/srv/c/REP/MY HUB.REP' 'MY HUB.MSG'  "
            ">/srv/COMPRESS.LOG 2>&1");
}

TEST(RealCommandRunner, RunsTheShellText) {
  TempDir tmp;
  RealCommandRunner runner("");
  std::string out = tmp / "out";
  // The file can only come from the shell text, as the shown text contains no redirection.
  EXPECT_EQ(
      runner.Run(Command{"SHOWN ONLY", "printf shell >" + ShellQuote(out)}), 0);
  EXPECT_EQ(ReadFile(out), "shell");
}

TEST(RealCommandRunner, ExitStatus) {
  RealCommandRunner runner("");
  EXPECT_EQ(runner.Run("true"), 0);
  EXPECT_EQ(runner.Run("exit 3"), 3);
  // $$ is the shell itself, so signal 9 ends it and the status is 137.
  EXPECT_EQ(runner.Run("kill -9 $$"), 128 + 9);
  // The shell does start and reports 127 for a name it cannot find, unlike the runner's own -1.
  EXPECT_EQ(runner.Run("no-such-command-anywhere 2>/dev/null"), 127);
}

TEST(RealCommandRunner, RedirectionAndWaiting) {
  TempDir tmp;
  RealCommandRunner runner("");
  std::string log = tmp / "COMPRESS.LOG";
  // The log is written after the sleep, so a runner that returned early would leave nothing to
  // read.
  EXPECT_EQ(runner.Run("sleep 0.2; echo packed >" + ShellQuote(log)), 0);
  EXPECT_EQ(ReadFile(log), "packed\n");  // the command has ended
}

TEST(RealCommandRunner, ToolsDirectoryEndsThePath) {
  TempDir tmp;
  // PATH is split at colons alone, so the space needs no quoting there.
  RealCommandRunner runner("/opt/velt tools");
  std::string out = tmp / "path";
  ASSERT_EQ(runner.Run("printf %s \"$PATH\" >" + ShellQuote(out)), 0);
  std::string path = ReadFile(out);
  const std::string tail = ":/opt/velt tools";
  // A shorter path would make the unsigned subtraction below wrap around.
  ASSERT_GE(path.size(), tail.size());
  EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
}

TEST(RealCommandRunner, FindsTheProjectTools) {
  TempDir tmp;
  std::string tools = testing::SourceDir() + "/tools";
  RealCommandRunner runner(tools);
  std::string out = tmp / "which";
  // The tools directory is searched last, so the result holds only if no earlier PATH entry has a
  // PKZIP.
  ASSERT_EQ(runner.Run("command -v PKZIP >" + ShellQuote(out)), 0);
  EXPECT_EQ(ReadFile(out), tools + "/PKZIP\n");
}

TEST(RealCommandRunner, DefaultToolsDirectoryIsBesideBin) {
  // The test runs from build/tests; build/tools is the project's tools.
  std::string dir = DefaultToolsDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(fs::path(dir) / "PKZIP")) << dir;
  EXPECT_TRUE(fs::exists(fs::path(dir) / "PKUNZIP")) << dir;
}

TEST(Archivers, PackTwoUnpackOneCaseInsensitively) {
  RealCommandRunner runner(testing::SourceDir() + "/tools");
  if (runner.Run("command -v zip >/dev/null && command -v unzip >/dev/null") !=
      0)
    GTEST_SKIP() << "zip or unzip is not installed";
  TempDir tmp;
  WriteFile(tmp / "MYHUB.MSG", "messages");
  WriteFile(tmp / "REP.LOG", "log");
  fs::create_directories(tmp / "out");
  std::string rep = tmp / "REP/MYHUB.REP";
  fs::create_directories(tmp / "REP");
  std::string log = ShellQuote(tmp / "COMPRESS.LOG");
  // The status is not looked at; the files left behind decide.
  runner.Run("PKZIP -M " + ShellQuote(rep) + " " +
             ShellQuote(tmp / "MYHUB.MSG") + " " + ShellQuote(tmp / "REP.LOG") +
             " >" + log);
  EXPECT_TRUE(fs::exists(rep));
  EXPECT_FALSE(fs::exists(tmp / "MYHUB.MSG"));  // moved into the archive
  EXPECT_FALSE(fs::exists(tmp / "REP.LOG"));
  EXPECT_NE(ReadFile(tmp / "COMPRESS.LOG").find("MYHUB.MSG"),
            std::string::npos);

  // One member, asked for in lower case, a missing one, into a directory
  // named with a trailing separator.
  runner.Run("PKUNZIP -O " + ShellQuote(rep) + " myhub.msg CONTROL.DAT " +
             ShellQuote(tmp / "out/") + " >" + log + " 2>&1");
  // The member keeps the upper-case name it was packed with, though it was asked for in lower
  // case.
  EXPECT_EQ(ReadFile(tmp / "out/MYHUB.MSG"), "messages");
  EXPECT_FALSE(fs::exists(tmp / "out/REP.LOG"));

  // Overwriting, into an existing directory named without a separator.
  WriteFile(tmp / "out/MYHUB.MSG", "old");
  // No member is named this time, so everything is unpacked, including the REP.LOG left out above.
  runner.Run("pkunzip -o " + ShellQuote(rep) + " " + ShellQuote(tmp / "out") +
             " >" + log + " 2>&1");
  EXPECT_EQ(ReadFile(tmp / "out/MYHUB.MSG"), "messages");
  EXPECT_EQ(ReadFile(tmp / "out/REP.LOG"), "log");
}

}  // namespace
}  // namespace platform
