// mkboard on a real (pseudo) terminal: everything it draws stands on the
// terminal's alternate screen, so that the terminal shows again what it
// showed before the run, and its message on standard error follows where
// the terminal's cursor was, on a line of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal_screen.h"
#include "tests/blackbox/program_runner.h"
#include "tests/blackbox/terminal_runner.h"

namespace {

namespace ansi = platform::ansi;

struct PtyResult {
  int code = -1;
  std::string shown;  // everything written to the terminal
};

PtyResult RunOnTerminal(const std::string& dir,
                        const std::vector<std::string>& args) {
  blackbox::TerminalResult r = blackbox::RunOnTerminal("mkboard", args, dir);
  return {r.exitCode, r.shown};
}

std::string Cnames(const std::string& line33) {
  std::string s = "MAIN\r\n";
  for (int line = 2; line <= 32; ++line) s += "0\r\n";
  return s + line33 + "\r\n";
}

// The terminal output split at the alternate screen: what came before it
// was entered, what was drawn on it, and what came after it was left.
struct Split {
  std::string before, on, after;
};

Split SplitAtAlternateScreen(const std::string& shown) {
  Split s;
  size_t enter = shown.find(ansi::kEnterAlternateScreen);
  size_t leave = shown.find(ansi::kLeaveAlternateScreen);
  if (enter == std::string::npos || leave == std::string::npos || leave < enter)
    return {shown, "", ""};
  s.before = shown.substr(0, enter);
  size_t from = enter + ansi::kEnterAlternateScreen.size();
  s.on = shown.substr(from, leave - from);
  s.after = shown.substr(leave + ansi::kLeaveAlternateScreen.size());
  return s;
}

TEST(MkboardTerminal, NothingOutsideTheAlternateScreenButTheMessage) {
  blackbox::TempDir dir;
  dir.Write("CNAMES", Cnames(""));

  // A normal end: the windows were drawn on the alternate screen, and
  // nothing at all before it was entered or after it was left.
  PtyResult r = RunOnTerminal(dir.path(), {"CNAMES"});
  EXPECT_EQ(r.code, 0);
  Split s = SplitAtAlternateScreen(r.shown);
  EXPECT_EQ(s.before, "") << r.shown;
  EXPECT_NE(s.on.find("PCB14 CNAMES to VELTCONF 1.xx Utility"),
            std::string::npos)
      << r.shown;
  EXPECT_NE(s.on.find(" 00000"), std::string::npos);  // the progress line
  // Colours and cursor are given back before it is left.
  std::string giveBack =
      std::string(ansi::kResetAttributes) + std::string(ansi::kShowCursor);
  EXPECT_EQ(s.on.substr(s.on.size() - giveBack.size()), giveBack);
  EXPECT_EQ(s.after, "") << r.shown;
  EXPECT_EQ(dir.Read("VELTCONF").size(), 80u);

  // An end before the screen is set up draws nothing: the terminal keeps
  // its cursor.
  r = RunOnTerminal(dir.path(), {"CNAMES"});  // not newer than VELTCONF
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.shown, "MKBOARD: CNAMES is older than VELTCONF\r\n");

  // A failure: after leaving, only the message. Nothing moves the cursor
  // first, so it starts where the shell's command line left it, at the
  // start of the line below the command.
  dir.Write("CNAMES", Cnames("NOSUCH.LST"));
  r = RunOnTerminal(dir.path(), {"-i", "CNAMES"});
  EXPECT_EQ(r.code, 6);
  s = SplitAtAlternateScreen(r.shown);
  EXPECT_EQ(s.before, "") << r.shown;
  EXPECT_EQ(s.after,
            "\aMKBOARD ERRORLEVEL==6:  "
            "CNAMES alignment error _or_ DLPATH.LST missing!\r\n"
            "\tCNAMES:[CNAMES]\r\n"
            "\tDLPATH:[NOSUCH.LST]\r\n");
}

}  // namespace
