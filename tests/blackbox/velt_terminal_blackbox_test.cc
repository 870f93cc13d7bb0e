// velt on a real (pseudo) terminal: the banner comes out as ANSI colour
// sequences with the frame in UTF-8, and however the run ends the terminal
// is given back as it was, the prompt below what the run showed.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal_screen.h"
#include "tests/blackbox/program_runner.h"
#include "tests/blackbox/terminal_runner.h"

namespace {

TEST(VeltTerminal, BannerInColourWithUtf8Frame) {
  blackbox::TempDir dir;
  std::string table(77, ' ');
  dir.Write("VELTCONF", table + "x\r\n");
  std::string got = blackbox::RunOnTerminal("velt", {}, dir.path()).shown;
  namespace ansi = platform::ansi;
  // Light grey on red frame, bright white on red title, green usage lines.
  EXPECT_NE(got.find(ansi::Sgr(0x47) + "┌──"), std::string::npos) << got;
  EXPECT_NE(got.find("──┐"), std::string::npos);
  EXPECT_NE(got.find(ansi::Sgr(0x4F) + "VELT.EXE  "), std::string::npos) << got;
  EXPECT_NE(got.find(ansi::Sgr(0x02)), std::string::npos);
  EXPECT_NE(got.find(" VELT IMPORT HOSTID [ONLY CONF#]|[SKIPTO CONF#]"),
            std::string::npos);
  EXPECT_NE(got.find(ansi::kShowCursor), std::string::npos);
}

// Where the terminal's cursor ends after `shown`, and the lowest row that
// shows a character: enough of a terminal to follow velt's output (cursor
// positions, scroll regions, line ends, index, text; 80 columns).
struct CursorTrack {
  int row = 1, col = 1;
  int lowestText = 0;
};

CursorTrack Follow(const std::string& shown, int rows) {
  CursorTrack t;
  int top = 1, bottom = rows;
  auto lineDown = [&] {
    if (t.row == bottom) {
      // The region scrolls; a scroll of the whole screen moves the text up.
      if (top == 1 && bottom == rows && t.lowestText > 0) --t.lowestText;
    } else if (t.row < rows) {
      ++t.row;
    }
  };
  for (size_t i = 0; i < shown.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(shown[i]);
    if (c == 0x1b && i + 1 < shown.size() && shown[i + 1] == '[') {
      size_t end = i + 2;
      while (end < shown.size() && (shown[end] < 0x40 || shown[end] > 0x7e))
        ++end;
      if (end >= shown.size()) break;
      std::string params = shown.substr(i + 2, end - i - 2);
      int a = 0, b = 0;
      std::sscanf(params.c_str(), "%d;%d", &a, &b);
      if (shown[end] == 'H') {
        t.row = a > 0 ? a : 1;
        t.col = b > 0 ? b : 1;
      } else if (shown[end] == 'r') {
        top = a > 0 ? a : 1;
        bottom = b > 0 ? b : rows;
        t.row = t.col = 1;
      }
      i = end;
    } else if (c == 0x1b) {
      if (i + 1 < shown.size() && shown[i + 1] == 'D') lineDown();
      ++i;
    } else if (c == '\r') {
      t.col = 1;
    } else if (c == '\n') {
      lineDown();
    } else if (c >= 0x20 && (c & 0xC0) != 0x80) {
      if (t.col > 80) {
        t.col = 1;
        lineDown();
      }
      t.lowestText = std::max(t.lowestText, t.row);
      ++t.col;
    }
  }
  return t;
}

void ExpectSameModes(const termios& before, const termios& after,
                     const std::string& label) {
  EXPECT_EQ(after.c_iflag, before.c_iflag) << label;
  EXPECT_EQ(after.c_oflag, before.c_oflag) << label;
  EXPECT_EQ(after.c_cflag, before.c_cflag) << label;
  EXPECT_EQ(after.c_lflag, before.c_lflag) << label;
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0)
      << label;
  EXPECT_EQ(after.c_lflag & (ECHO | ICANON), tcflag_t{ECHO | ICANON}) << label;
}

TEST(VeltTerminal, GivenBackAsItWasHoweverTheRunEnds) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int sig;  // sent during the old-reply pause
  };
  const Case cases[] = {
      {"usage screen", {}, 0},
      {"SIGTERM in the pause", {"EXPORT", "MYHUB"}, SIGTERM},
      {"Ctrl-C in the pause", {"EXPORT", "MYHUB"}, SIGINT},
  };
  for (const Case& c : cases) {
    blackbox::TempDir dir;
    std::string table(77, ' ');
    dir.Write("VELTCONF", table + "x\r\n");
    dir.Write("MYHUB.CFG",
              "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
              "CHECK_REP=Y\r\n");
    dir.Write("MYHUB.REP", "old reply");
    blackbox::TerminalResult r = blackbox::RunOnTerminal(
        "velt", c.args, dir.path(), 25, "Second Pause", c.sig);
    EXPECT_EQ(r.exitCode, 0) << c.label;  // ended, not killed
    ExpectSameModes(r.before, r.after, c.label);
    // Colours reset and the cursor shown at the end...
    size_t reset = r.shown.rfind(platform::ansi::kResetAttributes);
    ASSERT_NE(reset, std::string::npos) << c.label;
    EXPECT_NE(r.shown.find(platform::ansi::kShowCursor, reset),
              std::string::npos)
        << c.label;
    // ...and the cursor at the start of the line below the lowest text.
    CursorTrack t = Follow(r.shown, 25);
    EXPECT_GT(t.lowestText, 5) << c.label;
    EXPECT_EQ(t.row, t.lowestText + 1) << c.label;
    EXPECT_EQ(t.col, 1) << c.label;
    if (c.sig != 0) {
      // Ended as ESC ends the pause: the reply packet kept, nothing made.
      EXPECT_EQ(dir.Read("MYHUB.REP"), "old reply") << c.label;
      EXPECT_FALSE(dir.Exists("MYHUB.PTR")) << c.label;
      EXPECT_FALSE(dir.Exists("ERROR.LOG")) << c.label;
    }
  }
}

}  // namespace
