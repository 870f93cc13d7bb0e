#include "platform/terminal_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/fakes/test_util.h"

namespace platform {
namespace {

using testing::ReadFile;
using testing::TempDir;

const std::string kBox = "\xDA\xC4\xC4\xBF";  // ┌──┐ in code page 437

// A screen writing into a file, read back after the screen is gone.
class ScreenOutput {
 public:
  ScreenOutput() : path_(tmp_ / "out") {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  ~ScreenOutput() { close(fd_); }
  int fd() const { return fd_; }
  std::string Text() const { return ReadFile(path_); }

 private:
  TempDir tmp_;
  std::string path_;
  int fd_;
};

// ---- Transcript mode.

TEST(TranscriptScreen, NoTerminalMeans25RowsAndATranscript) {
  ScreenOutput out;
  TerminalScreen screen(out.fd());
  EXPECT_EQ(screen.mode(), TerminalScreen::Mode::kTranscript);
  EXPECT_EQ(screen.Rows(), 25);
  EXPECT_TRUE(screen.SetWindow(1, 25));
  EXPECT_FALSE(screen.SetWindow(1, 43));
}

TEST(TranscriptScreen, WritesPlainLines) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd());
    screen.SetAttribute(0x47);
    screen.ClearWindow();  // only cleared: nothing
    screen.Write(kBox);
    screen.MoveTo(2, 1);  // leaving the row writes it
    screen.Write("Hello, world\n");
    screen.Write("\n");  // an empty line stays an empty line
    screen.MoveTo(5, 2);
    screen.Write("DOSLOCK  1");
    screen.MoveTo(5, 2);  // same row: nothing yet
    screen.Write("DOSLOCK  2");
    screen.MoveTo(6, 1);
    screen.Write("          ");  // blanks only: nothing
    screen.MoveTo(7, 40);
    screen.Write("Caf\x82");
    screen.MoveTo(7, 1);
    screen.Write("Left");
    screen.Flush();
    screen.Bell();
    screen.SetCursorVisible(false);
    screen.MoveTo(9, 3);
    screen.Write("at the end");  // written by the destructor
  }
  std::string expected =
      "┌──┐\n"
      "Hello, world\n"
      "\n"
      " DOSLOCK  2\n"
      "Left" +
      std::string(35, ' ') +
      "Café\n"
      "  at the end\n";
  EXPECT_EQ(out.Text(), expected);
}

TEST(TranscriptScreen, ScrollingWindowAndWrapping) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd());
    ASSERT_TRUE(screen.SetWindow(14, 24));
    screen.MoveTo(24, 80);
    screen.Write("\xB3");
    screen.MoveTo(24, 1);
    screen.Write("\xB3");
    screen.MoveTo(24, 3);
    screen.Write("first\n");                     // scrolls the window
    screen.Write(std::string(80, 'x') + "y\n");  // wraps after column 80
    EXPECT_EQ(screen.RowText(21).substr(0, 7), "\xB3 first");  // 3 scrolls
  }
  EXPECT_EQ(out.Text(), "│ first" + std::string(72, ' ') + "│\n" +
                            std::string(80, 'x') + "\ny\n");
}

// ---- Terminal mode, written to a file.

TEST(AnsiScreen, EscapeSequences) {
  EXPECT_EQ(ansi::CursorTo(3, 41), "\x1b[3;41H");
  EXPECT_EQ(ansi::ScrollRegion(14, 24), "\x1b[14;24r");
  EXPECT_EQ(ansi::Sgr(0x47), "\x1b[0;37;41m");    // light grey on red
  EXPECT_EQ(ansi::Sgr(0x1E), "\x1b[0;93;44m");    // yellow on blue
  EXPECT_EQ(ansi::Sgr(0x9F), "\x1b[0;97;44;5m");  // blinking white on blue
  EXPECT_EQ(ansi::Sgr(0x78), "\x1b[0;90;47m");    // dark grey on light grey
  EXPECT_EQ(ansi::Sgr(0x03), "\x1b[0;36;40m");    // cyan on black
  EXPECT_EQ(ansi::Sgr(0x06), "\x1b[0;33;40m");    // brown
}

TEST(AnsiScreen, BoxInColourAsUtf8) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd(), TerminalScreen::Mode::kTerminal, 25);
    screen.SetAttribute(0x47);
    screen.MoveTo(1, 1);
    screen.Write(kBox);
  }
  std::string text = out.Text();
  std::string drawn = ansi::CursorTo(1, 1) + ansi::Sgr(0x47) + "┌──┐";
  EXPECT_NE(text.find(drawn), std::string::npos) << text;
  // Given back at the end.
  EXPECT_NE(text.find(std::string(ansi::kResetAttributes)), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - ansi::kShowCursor.size()),
            ansi::kShowCursor);
}

TEST(AnsiScreen, OutputStaysSmall) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd(), TerminalScreen::Mode::kTerminal, 25);
    screen.SetAttribute(0x07);
    screen.MoveTo(7, 1);
    screen.Write("abc");
    screen.Write("def");  // continues: no new position, no new colour
  }
  std::string text = out.Text();
  EXPECT_NE(text.find(ansi::CursorTo(7, 1) + ansi::Sgr(0x07) + "abcdef"),
            std::string::npos);
}

TEST(AnsiScreen, WindowScrollsAsARegion) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd(), TerminalScreen::Mode::kTerminal, 25);
    ASSERT_TRUE(screen.SetWindow(14, 24));
    screen.SetAttribute(0x17);
    screen.MoveTo(24, 3);
    screen.Write("line\n");
    screen.SetCursorVisible(false);
    screen.Bell();
  }
  std::string text = out.Text();
  std::string scroll = ansi::ScrollRegion(14, 24) + ansi::CursorTo(24, 1) +
                       std::string(ansi::kIndex) +
                       std::string(ansi::kEraseLine);
  EXPECT_NE(text.find(scroll), std::string::npos);
  EXPECT_NE(text.find(ansi::kHideCursor), std::string::npos);
  EXPECT_NE(text.find(ansi::kBell), std::string::npos);
  EXPECT_NE(text.find(ansi::kResetScrollRegion), std::string::npos);
}

TEST(AnsiScreen, Clearing) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd(), TerminalScreen::Mode::kTerminal, 25);
    screen.SetAttribute(0x07);
    screen.ClearWindow();
    ASSERT_TRUE(screen.SetWindow(6, 7));
    screen.SetAttribute(0x70);
    screen.ClearWindow();
  }
  std::string text = out.Text();
  EXPECT_NE(text.find(ansi::Sgr(0x07) + std::string(ansi::kEraseDisplay)),
            std::string::npos);
  EXPECT_NE(text.find(ansi::Sgr(0x70) + ansi::CursorTo(6, 1) +
                      std::string(ansi::kEraseLine) + ansi::CursorTo(7, 1) +
                      std::string(ansi::kEraseLine)),
            std::string::npos);
}

// ---- On a real pseudo-terminal.

// Runs `child` with its standard output on a new pseudo-terminal of `rows`
// rows and returns everything it wrote there.
template <typename F>
std::string RunInPty(int rows, F child) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return "forkpty failed";
  if (pid == 0) {
    child();
    _exit(0);
  }
  std::string got;
  char buf[4096];
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has gone
    got.append(buf, static_cast<size_t>(n));
  }
  close(master);
  int status;
  waitpid(pid, &status, 0);
  return got;
}

TEST(PtyScreen, BannerBoxAsAnsiAndUtf8) {
  std::string got = RunInPty(43, [] {
    {
      TerminalScreen screen;
      screen.SetAttribute(0x47);
      screen.MoveTo(1, 1);
      screen.Write(kBox);
      screen.MoveTo(2, 1);
      screen.Write("\xB3  \xB3");
    }
    std::printf("rows=%d\n", TerminalRows(1));
    std::fflush(stdout);
  });
  EXPECT_NE(got.find(ansi::CursorTo(1, 1) + ansi::Sgr(0x47) + "┌──┐"),
            std::string::npos)
      << got;
  EXPECT_NE(got.find(ansi::CursorTo(2, 1) + "│  │"), std::string::npos) << got;
  EXPECT_NE(got.find(ansi::kShowCursor), std::string::npos);
  EXPECT_NE(got.find("rows=43"), std::string::npos) << got;
}

TEST(PtyScreen, RowsFollowTheTerminal) {
  auto rowsOf = [](int ptyRows) {
    std::string got = RunInPty(ptyRows, [] {
      TerminalScreen screen;
      std::printf("[%d %d]", screen.mode() == TerminalScreen::Mode::kTerminal,
                  screen.Rows());
      std::fflush(stdout);
    });
    size_t at = got.find('[');
    return at == std::string::npos ? got
                                   : got.substr(at, got.find(']') - at + 1);
  };
  EXPECT_EQ(rowsOf(43), "[1 43]");
  EXPECT_EQ(rowsOf(50), "[1 50]");
  EXPECT_EQ(rowsOf(25), "[1 25]");
  EXPECT_EQ(rowsOf(24), "[1 25]");  // never fewer than 25
  EXPECT_EQ(rowsOf(80), "[1 60]");  // nor more than 60
}

}  // namespace
}  // namespace platform
