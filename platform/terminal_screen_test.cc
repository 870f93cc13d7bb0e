/*
 * Drives TerminalScreen with drawing calls and checks the bytes it leaves behind, in transcript
 * mode, in terminal mode and on a real pseudo-terminal. Tests that compare file output keep the
 * screen in an inner scope, because its destructor still writes pending rows or closing sequences,
 * and read the file through ScreenOutput only after that. The pseudo-terminal tests fork a child
 * through RunInPty, so that size lookup and signal handling meet an actual terminal. Expected
 * terminal output is built from the ansi helpers, and EscapeSequences pins the cursor, scroll
 * region and colour helpers to literal text.
 */
#include "platform/terminal_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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
  // A ScreenOutput has to outlive the screens that write to it, so the tests declare it before
  // them.
  ~ScreenOutput() { close(fd_); }
  int fd() const { return fd_; }
  // Opens the file afresh by name, so it reads from the start whatever the write position of fd_,
  // and sees only what a screen has already written out.
  std::string Text() const { return ReadFile(path_); }

 private:
  // Must stay above path_: members are initialised in this order and path_ is built from tmp_. The
  // directory is removed after the destructor body has closed fd_.
  TempDir tmp_;
  std::string path_;
  int fd_;
};

// ---- Transcript mode.

TEST(TranscriptScreen, NoTerminalMeans25RowsAndATranscript) {
  // A regular file is no terminal, so the constructor given only a descriptor picks transcript
  // mode and 25 rows. A window has to fit those rows: 1 to 25 is accepted, 1 to 43 refused.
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
    // The colour must leave no trace, since the expected lines hold text alone.
    screen.SetAttribute(0x47);
    screen.ClearWindow();  // only cleared: nothing
    screen.Write(kBox);
    screen.MoveTo(2, 1);  // leaving the row writes it
    screen.Write("Hello, world\n");
    screen.Write("\n");  // an empty line stays an empty line
    // The two line ends finished rows 2 and 3. Row 4 is skipped without one, so no empty line
    // stands for it in the expected text.
    screen.MoveTo(5, 2);
    screen.Write("DOSLOCK  1");
    screen.MoveTo(5, 2);  // same row: nothing yet
    screen.Write("DOSLOCK  2");
    screen.MoveTo(6, 1);
    screen.Write("          ");  // blanks only: nothing
    // The right part is drawn first, yet the row comes out from left to right: Left in columns 1
    // to 4, 35 blanks up to column 39, then Café from column 40.
    screen.MoveTo(7, 40);
    screen.Write("Caf\x82");
    screen.MoveTo(7, 1);
    screen.Write("Left");
    screen.Flush();
    // A bell and a cursor change must add no bytes to a transcript.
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
    // Filling column 80 of the bottom row must not scroll yet: the wrap waits for the next
    // character. Had it scrolled at once, the two bars would end up on different rows.
    screen.MoveTo(24, 80);
    screen.Write("\xB3");
    screen.MoveTo(24, 1);
    screen.Write("\xB3");
    screen.MoveTo(24, 3);
    screen.Write("first\n");                     // scrolls the window
    screen.Write(std::string(80, 'x') + "y\n");  // wraps after column 80
    // Each scroll lifts the first line by one from row 24: its own line end to 23, the wrap before
    // y to 22, the line end after y to 21. RowText gives the code page byte, not UTF-8.
    EXPECT_EQ(screen.RowText(21).substr(0, 7), "\xB3 first");  // 3 scrolls
  }
  EXPECT_EQ(out.Text(), "│ first" + std::string(72, ' ') + "│\n" +
                            std::string(80, 'x') + "\ny\n");
}

TEST(TranscriptScreen, BannerReadsAsItsFilledBox) {
  // The banner's own order: the box row by row, then the title and the two
  // yellow lines from the top again, then the command line below it.
  const std::string kTitle =
      "VELT.EXE               PCBoard 14.x QWK Packet Interface"
      "               1.09U";
  const std::string kLine3 =
      "\xF4Mail exchange between this board and its QWK network hub\xF4";
  // The literal is split after the escape because E is a hex digit and would otherwise be read as
  // part of it.
  const std::string kLine4 =
      "\xF5"
      "Every message stored safely, every pointer kept in step\xF5";
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd());
    screen.ClearWindow();
    screen.MoveTo(1, 1);
    // Rows 2 to 4 are left and later filled in, yet each is expected only once, so a drawn row has
    // to stay pending while the cursor moves about above the first line end.
    screen.Write("\xDA" + std::string(78, '\xC4') + "\xBF");
    for (int row = 2; row <= 4; ++row) {
      screen.MoveTo(row, 1);
      screen.Write("\xB3" + std::string(78, ' ') + "\xB3");
    }
    screen.MoveTo(5, 1);
    screen.Write("\xC0" + std::string(78, '\xC4') + "\xD9");
    const std::string* lines[] = {&kTitle, &kLine3, &kLine4};
    for (int row = 2; row <= 4; ++row) {
      const std::string& text = *lines[row - 2];
      // Centres the text on the 80 columns. The title has 76 characters and starts at 41 - 38 = 3;
      // the third line has 58 and starts at 12; the fourth has 57, halved to 28, and starts at 13,
      // which leaves 11 blanks on its left and 10 on its right.
      screen.MoveTo(row, 41 - static_cast<int>(text.size()) / 2);
      screen.Write(text);
    }
    screen.MoveTo(7, 1);
    screen.Write("Commandline: TOP MYHUB\n");
    screen.MoveTo(8, 1);
    screen.Write("DOSLOCK  1");
    screen.MoveTo(8, 1);
    screen.Write("DOSLOCK  2");
  }
  // The line character takes several bytes in UTF-8, so the fill constructor of std::string, which
  // repeats a single char, cannot build the bar.
  std::string bar;
  for (int i = 0; i < 78; ++i) bar += "─";
  std::vector<std::string> expected = {
      "┌" + bar + "┐",
      "│ VELT.EXE               PCBoard 14.x QWK Packet Interface"
      "               1.09U │",
      "│" + std::string(10, ' ') +
          "⌠Mail exchange between this board and its QWK network hub⌠" +
          std::string(10, ' ') + "│",
      "│" + std::string(11, ' ') +
          "⌡Every message stored safely, every pointer kept in step⌡" +
          std::string(10, ' ') + "│",
      "└" + bar + "┘",
      "Commandline: TOP MYHUB",
      "DOSLOCK  2",
  };
  std::vector<std::string> got;
  std::string text = out.Text();
  // Only text closed by a line end is collected; an unfinished last line would be missing from got
  // and show up in the size check.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
       at = end + 1)
    got.push_back(text.substr(at, end - at));
  // Stops the test on a wrong count, because the loop below indexes got by the positions of
  // expected.
  ASSERT_EQ(got.size(), expected.size()) << text;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

TEST(TranscriptScreen, RowsComeOutInScreenOrder) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd());
    ASSERT_TRUE(screen.SetWindow(14, 16));
    screen.MoveTo(17, 1);
    screen.Write("frame below");  // stays pending: nothing moves below it
    screen.MoveTo(10, 1);
    screen.Write("status 1");
    screen.MoveTo(16, 1);
    screen.Write("message a\n");  // the status row first, then this row
    // Column 8 holds the 1 of "status 1". Row 10 has already gone out, so only the new character
    // is pending and its line is seven blanks and a 2.
    screen.MoveTo(10, 8);
    screen.Write("2");  // in place, written out with the next line end
    screen.MoveTo(16, 1);
    screen.Write("message b\n");
    screen.Write("message c\n");
    // Widened to the whole screen so that the clear below covers row 3 and also row 17, whose text
    // has been pending since the start.
    ASSERT_TRUE(screen.SetWindow(1, 25));
    screen.MoveTo(3, 1);
    screen.Write("above");
    screen.ClearWindow();  // writes out what it clears, and what is above
    screen.Write("after the clear");
  }
  EXPECT_EQ(out.Text(),
            "status 1\n"
            "message a\n"
            "       2\n"
            "message b\n"
            "message c\n"
            "above\n"
            "frame below\n"
            "after the clear\n");
}

// A character drawn over itself changes nothing only while its row is
// still to be written out (written out, the row would go out again), and on
// a terminal only where the program drew it.
TEST(TerminalScreenShows, OnlyWhatWritingAgainWouldLeaveAlone) {
  // Both screens share this file, whose text is not looked at: the test asks only what Shows
  // answers.
  ScreenOutput out;
  TerminalScreen transcript(out.fd(), TerminalScreen::Mode::kTranscript, 25);
  transcript.SetAttribute(0x17);
  transcript.MoveTo(5, 80);
  transcript.Write("\xB3");
  EXPECT_TRUE(transcript.Shows(5, 80, 0xB3, 0x17));
  EXPECT_FALSE(transcript.Shows(5, 80, 0xB3, 0x07));  // other colours
  EXPECT_FALSE(transcript.Shows(5, 79, 0xB3, 0x17));
  transcript.MoveTo(5, 1);
  transcript.Write("\n");  // the row is written out
  EXPECT_FALSE(transcript.Shows(5, 80, 0xB3, 0x17));

  TerminalScreen terminal(out.fd(), TerminalScreen::Mode::kTerminal, 25);
  EXPECT_FALSE(terminal.Shows(3, 3, ' ', 0x07));  // what was there before
  terminal.MoveTo(3, 3);
  terminal.Write("x");
  // No attribute was set on this screen, so the check also fixes 0x07 as the one it starts with.
  EXPECT_TRUE(terminal.Shows(3, 3, 'x', 0x07));
  terminal.SetAlternateScreen(true);  // starts empty
  EXPECT_FALSE(terminal.Shows(3, 3, 'x', 0x07));
  terminal.SetAlternateScreen(false);
}

// ---- Terminal mode, written to a file.

TEST(AnsiScreen, EscapeSequences) {
  // The order is row, then column, both counted from 1.
  EXPECT_EQ(ansi::CursorTo(3, 41), "\x1b[3;41H");
  EXPECT_EQ(ansi::ScrollRegion(14, 24), "\x1b[14;24r");
  // The low four bits of the attribute are the foreground, the next three the background, the top
  // bit blinking. Red and blue have swapped places between the two numberings, so colours are
  // mapped and not copied: background 4 in 0x47 is red and gives 41, background 1 in 0x1E is blue
  // and gives 44. Foregrounds 8 to 15 use 90 to 97, so 0xE gives 93.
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
  // Position and colour must directly precede the text, and the bytes of the box arrive as UTF-8.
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
  // Searched as one piece, so any sequence sent between abc and def makes the match fail.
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
  // The cursor has to stand on the bottom row of the region for the index to scroll it; only rows
  // 14 to 24 then move up, and the row that comes free is erased.
  std::string scroll = ansi::ScrollRegion(14, 24) + ansi::CursorTo(24, 1) +
                       std::string(ansi::kIndex) +
                       std::string(ansi::kEraseLine);
  EXPECT_NE(text.find(scroll), std::string::npos);
  EXPECT_NE(text.find(ansi::kHideCursor), std::string::npos);
  EXPECT_NE(text.find(ansi::kBell), std::string::npos);
  EXPECT_NE(text.find(ansi::kResetScrollRegion), std::string::npos);
}

TEST(AnsiScreen, AlternateScreenHoldsEverythingDrawn) {
  ScreenOutput out;
  {
    TerminalScreen screen(out.fd(), TerminalScreen::Mode::kTerminal, 25);
    // Called before any drawing, so that the enter sequence is the first thing in the output, as
    // checked below.
    screen.SetAlternateScreen(true);
    screen.SetCursorVisible(false);
    ASSERT_TRUE(screen.SetWindow(6, 20));
    screen.SetAttribute(0x1F);
    screen.MoveTo(20, 5);
    screen.Write("window\n");  // scrolls the region
    screen.SetCursorVisible(true);
    screen.SetAlternateScreen(false);
    screen.MoveTo(9, 9);  // after leaving: nothing more is drawn
    screen.Write("late");
  }
  std::string text = out.Text();
  std::string enter(ansi::kEnterAlternateScreen);
  std::string leave(ansi::kLeaveAlternateScreen);
  ASSERT_EQ(text.substr(0, enter.size()), enter) << text;
  ASSERT_GE(text.size(), leave.size());
  EXPECT_EQ(text.substr(text.size() - leave.size()), leave) << text;
  // The search starts at 1 to pass over the sequence at the very start: the alternate screen may
  // be entered only once.
  EXPECT_EQ(text.find(enter, 1), std::string::npos);
  // Given back before leaving: colours, scroll region, cursor.
  std::string tail = std::string(ansi::kResetAttributes) +
                     std::string(ansi::kResetScrollRegion) +
                     std::string(ansi::kShowCursor) + leave;
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  EXPECT_EQ(text.find("late"), std::string::npos);
}

TEST(AnsiScreen, EndsOnTheAlternateScreenAndWithoutDrawing) {
  ScreenOutput left;
  {
    TerminalScreen screen(left.fd(), TerminalScreen::Mode::kTerminal, 25);
    screen.SetAlternateScreen(true);
    screen.Write("x");
  }  // the destructor leaves it
  std::string text = left.Text();
  EXPECT_EQ(text.substr(text.size() - ansi::kLeaveAlternateScreen.size()),
            ansi::kLeaveAlternateScreen);

  ScreenOutput untouched;
  {
    TerminalScreen screen(untouched.fd(), TerminalScreen::Mode::kTerminal, 25);
  }
  EXPECT_EQ(untouched.Text(), "");  // the cursor stays where the shell had it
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
  // The colour goes out before the erase, because terminals commonly fill erased cells with the
  // current background.
  EXPECT_NE(text.find(ansi::Sgr(0x07) + std::string(ansi::kEraseDisplay)),
            std::string::npos);
  // A window of only some rows is erased row by row, since erasing the whole display would also
  // take the rows outside it.
  EXPECT_NE(text.find(ansi::Sgr(0x70) + ansi::CursorTo(6, 1) +
                      std::string(ansi::kEraseLine) + ansi::CursorTo(7, 1) +
                      std::string(ansi::kEraseLine)),
            std::string::npos);
}

TEST(AnsiScreen, EndsWithThePromptBelowTheLowestRowUsed) {
  struct Case {
    const char* label;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the screen
    // as their argument.
    void (*draw)(TerminalScreen&);
    std::string tail;  // how the output ends
  };
  std::string shown(ansi::kShowCursor);
  const Case cases[] = {
      {"cursor gone back up",
       [](TerminalScreen& s) {
         // Row 12 is the lowest one used, although the cursor ends on row 2; going by the cursor
         // would put the prompt over the text.
         s.MoveTo(12, 1);
         s.Write("lower");
         s.MoveTo(2, 5);
       },
       ansi::CursorTo(12, 1) + "\r\n" + shown},
      {"after a line end",
       [](TerminalScreen& s) {
         // The line end leaves the cursor on row 8, but nothing is drawn there, so the prompt
         // belongs on row 8 and not on row 9.
         s.MoveTo(7, 1);
         s.Write("usage\n");
       },
       ansi::CursorTo(7, 1) + "\r\n" + shown},
      {"cursor right of the text",
       [](TerminalScreen& s) {
         s.MoveTo(9, 1);
         s.Write("Reading ");
       },
       ansi::CursorTo(9, 1) + "\r\n" + shown},
      {"black clear below is free",
       [](TerminalScreen& s) {
         // Clearing in 0x07 leaves rows 6 to 25 black and empty, so they do not count as used and
         // row 3 stays the lowest.
         s.MoveTo(3, 1);
         s.Write("x");
         ASSERT_TRUE(s.SetWindow(6, 25));
         s.SetAttribute(0x07);
         s.ClearWindow();
         s.MoveTo(3, 2);
       },
       std::string(ansi::kResetAttributes) + ansi::CursorTo(3, 1) + "\r\n" +
           shown},
      {"coloured clear to the bottom",
       [](TerminalScreen& s) {
         // A coloured clear is visible down to row 25 and counts as used, so the text on row 8
         // does not decide where the prompt goes.
         ASSERT_TRUE(s.SetWindow(6, 25));
         s.SetAttribute(0x70);
         s.ClearWindow();
         s.MoveTo(8, 8);
         s.Write("WARNING");
       },
       ansi::CursorTo(25, 1) + "\r\n" + shown},
  };
  for (const Case& c : cases) {
    ScreenOutput out;
    {
      TerminalScreen screen(out.fd(), TerminalScreen::Mode::kTerminal, 25);
      c.draw(screen);
    }
    std::string text = out.Text();
    // Keeps the unsigned subtraction below from wrapping when the output is shorter than the tail.
    ASSERT_GE(text.size(), c.tail.size()) << c.label;
    EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail)
        << c.label << ": " << text;
  }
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
  // The text comes back as if it were output, so the caller's expectations fail and those that
  // print it show the reason.
  if (pid < 0) return "forkpty failed";
  if (pid == 0) {
    child();
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent, so a child that uses printf has to call fflush itself.
    _exit(0);
  }
  std::string got;
  char buf[4096];
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    // Gives up after ten seconds without output, so a child that hangs cannot block the test here.
    // The output is read before waitpid because a child could stall on a full terminal buffer.
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has gone
    got.append(buf, static_cast<size_t>(n));
  }
  // Closing the master hangs up the terminal, which by default ends a child that is still running,
  // before the wait below.
  close(master);
  int status;
  // The status is collected but not judged, since one test has its child killed by a signal on
  // purpose.
  waitpid(pid, &status, 0);
  return got;
}

TEST(PtyScreen, BannerBoxAsAnsiAndUtf8) {
  std::string got = RunInPty(43, [] {
    {
      // Without arguments the screen works on standard output, which forkpty has connected to the
      // new terminal. The inner scope ends it before the printf, so the row count follows the
      // closing sequences.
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
  // No colour sequence is expected between position and text, because the attribute is still that
  // of row 1.
  EXPECT_NE(got.find(ansi::CursorTo(2, 1) + "│  │"), std::string::npos) << got;
  EXPECT_NE(got.find(ansi::kShowCursor), std::string::npos);
  EXPECT_NE(got.find("rows=43"), std::string::npos) << got;
}

TEST(PtyScreen, AKillingSignalStillGivesTheTerminalBack) {
  std::string got = RunInPty(25, [] {
    TerminalScreen screen;
    // An assertion that fails in the child does not reach the parent's result; there it can show
    // only through the output.
    ASSERT_TRUE(screen.SetWindow(14, 24));
    screen.SetAttribute(0x1F);
    screen.MoveTo(16, 3);
    screen.Write("drawn");
    // Moves away from row 16, so that the expected tail proves the prompt goes below the lowest
    // row used and not below the cursor.
    screen.MoveTo(2, 2);
    screen.SetCursorVisible(false);
    raise(SIGTERM);  // ends the process here: no destructor runs
  });
  // Colours, scroll region and cursor reset, then the prompt's line below
  // row 16 (the terminal turns the line end into CR CR LF).
  std::string tail = std::string(ansi::kResetAttributes) +
                     std::string(ansi::kResetScrollRegion) +
                     std::string(ansi::kShowCursor) + ansi::CursorTo(16, 1) +
                     "\r\r\n";
  ASSERT_GE(got.size(), tail.size()) << got;
  EXPECT_EQ(got.substr(got.size() - tail.size()), tail) << got;
}

TEST(PtyScreen, RowsFollowTheTerminal) {
  auto rowsOf = [](int ptyRows) {
    std::string got = RunInPty(ptyRows, [] {
      TerminalScreen screen;
      std::printf("[%d %d]", screen.mode() == TerminalScreen::Mode::kTerminal,
                  screen.Rows());
      std::fflush(stdout);
    });
    // A screen that drew nothing writes no escape sequences, so the first bracket is the one from
    // printf and not part of a sequence.
    size_t at = got.find('[');
    // Without a bracket the whole output is returned, so that the failed comparison shows it.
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
