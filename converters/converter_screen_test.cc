/*
 * Runs a Frame on a fake host and checks the fake screen's text, attributes, cursor and
 * alternate-screen state. FakeConvert stands in for a real conversion and reports gRecords
 * entries, so a test sets that count before calling Run. The windows stay up when Run returns and
 * come down in Finish, which is why the layout is examined between the two calls. Other tests
 * cover taller and too small screens, a frame without windows, the order of error output and the
 * plain progress line.
 */
#include "converters/converter_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "converters/converter_exit.h"
#include "converters/frame.h"
#include "converters/progress_line.h"
#include "converters/testing/fake_host.h"

namespace converters {
namespace {

constexpr ProgramIdentity kId{.name = "MKBOARD",
                              .version = "1.00c",
                              .buildDate = "Jun 26 1990",
                              .title = "PCB14 CNAMES to VELTCONF 1.xx Utility",
                              .sourceSyntax = "d:/dir/cnames",
                              .sourceOption = "  -b"};

// How many records the fake conversion reports.
int gRecords = 0;

// Odd numbers get the echo flag and multiples of three the news flag, so entry 0 reads "Local
// NEWS" and entry 1 "ECHO   Open".
conftable::ConferenceEntry Entry(int k) {
  return conftable::BuildConferenceEntry(
      "CONF" + std::to_string(k), "C:\\PCB\\C" + std::to_string(k),
      static_cast<uint8_t>(k), k % 2 == 1, k % 3 == 0);
}

void FakeConvert(const ConversionJob& job) {
  for (int k = 0; k < gRecords; ++k) job.progress.ShowProgress(k, Entry(k));
}

// Screen rows below count from 1, as the platform screen does: the layout's
// row r is screen row r + 1.
struct Span {
  int row, col, length;
  uint8_t attr;
};

void ExpectAttr(const platform::FakeScreen& s, Span sp, const char* what) {
  for (int c = sp.col; c < sp.col + sp.length; ++c)
    EXPECT_EQ(s.CellAt(sp.row, c).attr, sp.attr)
        << what << " row " << sp.row << " col " << c;
}

// One full row of 80 cells: a corner or side, 78 cells of fill and the other edge. The bytes
// passed in are the single-line box characters of code page 437.
std::string Frame80(char left, char fill, char right) {
  return left + std::string(78, fill) + right;
}

class ConverterScreenTest : public ::testing::Test {
 protected:
  void RunWith(int records, std::vector<std::string> args) {
    gRecords = records;
    h.files.Put("CNAMES", "x", 10);
    h.screen.MoveTo(12, 7);  // where the shell left the cursor
    frame.Run(args, FakeConvert);
  }

  // Declared before the frame, which is built from h.host and destroyed before it.
  testing::FakeHost h;
  Frame frame{kId, h.host, /*drawWindows=*/true};
};

TEST_F(ConverterScreenTest, WindowsOnTwentyFiveRows) {
  RunWith(2, {"cnames", "veltconf"});
  const platform::FakeScreen& s = h.screen;
  // Run has returned without closing anything, so the cursor is still hidden and the alternate
  // screen still on.
  EXPECT_FALSE(s.cursorVisible());
  EXPECT_TRUE(s.alternateScreen());

  // Header: rows 0-4.
  EXPECT_EQ(s.RowText(1), Frame80('\xDA', '\xC4', '\xBF'));
  ExpectAttr(s, {1, 1, 80, 0x19}, "header top");
  // Adds up to 80 cells: 1 + 8 + 13 + 37 + 14 + 5 + 1 + 1. The 37-character title leaves 41 of the
  // 78 inner cells, split into 21 on its left and 20 on its right.
  std::string inner = std::string(1, '\xB3') + " MKBOARD" +
                      std::string(13, ' ') +
                      "PCB14 CNAMES to VELTCONF 1.xx Utility" +
                      std::string(14, ' ') + "1.00c" + " " + '\xB3';
  EXPECT_EQ(s.RowText(2), inner);
  ExpectAttr(s, {2, 1, 1, 0x19}, "header side");
  ExpectAttr(s, {2, 2, 21, 0x1F}, "program name");
  ExpectAttr(s, {2, 23, 37, 0x1E}, "title");
  ExpectAttr(s, {2, 60, 20, 0x1F}, "version");
  ExpectAttr(s, {3, 2, 78, 0x1F}, "header interior");
  EXPECT_EQ(s.RowText(5), Frame80('\xC0', '\xC4', '\xD9'));

  // Progress: rows 5-20, a line per record from its first inner row.
  EXPECT_EQ(s.RowText(6), Frame80('\xDA', '\xC4', '\xBF'));
  ExpectAttr(s, {6, 1, 80, 0x71}, "progress top");
  EXPECT_EQ(s.TextAt(7, 2, 63), " 00000 CONF0        C:\\PCB\\C0" +
                                    std::string(21, ' ') + " Local  NEWS ");
  EXPECT_EQ(s.TextAt(8, 2, 63), " 00001 CONF1        C:\\PCB\\C1" +
                                    std::string(21, ' ') + " ECHO   Open ");
  // The five ranges cover the inner width, 6 + 13 + 31 + 12 + 16 = 78. Each colour begins on the
  // blank in front of its field, and the blank after the flags is back in the window's own 0x70.
  ExpectAttr(s, {7, 2, 6, 0x70}, "counter");
  ExpectAttr(s, {7, 8, 13, 0x74}, "name in red");
  ExpectAttr(s, {7, 21, 31, 0x70}, "path");
  ExpectAttr(s, {7, 52, 12, 0x75}, "flags in magenta");
  ExpectAttr(s, {7, 64, 16, 0x70}, "rest of the line");
  ExpectAttr(s, {20, 1, 1, 0x71}, "progress side");
  ExpectAttr(s, {20, 2, 78, 0x70}, "progress interior");
  EXPECT_EQ(s.RowText(21), Frame80('\xC0', '\xC4', '\xD9'));

  // Files: rows 21-24.
  EXPECT_EQ(s.RowText(22), Frame80('\xDA', '\xC4', '\xBF'));
  ExpectAttr(s, {22, 1, 80, 0x4C}, "files top");
  // The argument was "cnames", yet the window shows the name in capitals. The name's attribute
  // below covers 8 cells, six letters and a blank on either side.
  EXPECT_EQ(s.TextAt(23, 2, 19), "  Source: CNAMES   ");
  ExpectAttr(s, {23, 2, 9, 0x4F}, "source label");
  ExpectAttr(s, {23, 11, 8, 0x4E}, "source name");
  ExpectAttr(s, {23, 19, 61, 0x4F}, "after the source");
  EXPECT_EQ(s.TextAt(24, 2, 21), "  Destin: VELTCONF   ");
  ExpectAttr(s, {24, 11, 10, 0x4E}, "destination name");
  EXPECT_EQ(s.RowText(25), Frame80('\xC0', '\xC4', '\xD9'));

  // The exit step restores the screen and the cursor.
  EXPECT_EQ(frame.Finish(0, ""), 0);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(s.RowText(r), std::string(80, ' ')) << "row " << r;
    ExpectAttr(s, {r, 1, 80, 0x07}, "restored");
  }
  EXPECT_TRUE(s.cursorVisible());
  // The cursor started at row 12, so Close puts it at max(12 - 1, 1) = 11 and keeps column 7.
  EXPECT_EQ(s.Row(), 11);
  EXPECT_EQ(s.Col(), 7);
  EXPECT_FALSE(s.alternateScreen());
  // The alternate screen was entered once in the whole run, not again for each window or record.
  EXPECT_EQ(s.alternateEntries(), 1);
  EXPECT_EQ(h.streams.err(), "");
}

TEST_F(ConverterScreenTest, ProgressScrollsInsideItsBorder) {
  // 14 inner rows: after 16 lines the first shown is line 3 and the last
  // inner row is empty, waiting for the next line.
  RunWith(16, {"cnames"});
  const platform::FakeScreen& s = h.screen;
  // Rows 7 to 19 hold 13 of the 16 records, counters 16 - 13 = 3 up to 15.
  EXPECT_EQ(s.TextAt(7, 1, 7), "\xB3 00003");
  EXPECT_EQ(s.TextAt(19, 1, 7), "\xB3 00015");
  EXPECT_EQ(s.RowText(20), '\xB3' + std::string(78, ' ') + '\xB3');
  ExpectAttr(s, {20, 2, 78, 0x70}, "new line");
  // Scrolling has to carry the attributes along with the text, or the red would stay behind on
  // other rows.
  ExpectAttr(s, {19, 8, 13, 0x74}, "scrolled name");
  for (int r = 7; r <= 20; ++r) {
    ExpectAttr(s, {r, 1, 1, 0x71}, "left border");
    ExpectAttr(s, {r, 80, 1, 0x71}, "right border");
  }
  EXPECT_EQ(s.RowText(6), Frame80('\xDA', '\xC4', '\xBF'));
  EXPECT_EQ(s.RowText(21), Frame80('\xC0', '\xC4', '\xD9'));
}

TEST_F(ConverterScreenTest, MonochromeMapsEveryAttribute) {
  RunWith(1, {"-m", "cnames"});
  const platform::FakeScreen& s = h.screen;
  ExpectAttr(s, {1, 1, 80, 0x0F}, "header border");
  ExpectAttr(s, {2, 23, 37, 0x0F}, "title");
  // One range over all 78 cells shows that the red name and magenta flags lose their own
  // attributes too.
  ExpectAttr(s, {7, 2, 78, 0x70}, "progress line");
  ExpectAttr(s, {23, 2, 78, 0x0F}, "files");
}

TEST(ConverterScreenRowsTest, TallerScreensGrowTheProgressWindow) {
  testing::FakeHost h(43);
  h.files.Put("CNAMES", "x", 10);
  Frame frame(kId, h.host, true);
  // The count is global and keeps the value of an earlier test, so it is set here even for no
  // records.
  gRecords = 0;
  frame.Run({"cnames"}, FakeConvert);
  // With 43 rows the progress window ends at layout row 43 - 5 = 38, screen row 39, and the files
  // window takes screen rows 40 to 43.
  EXPECT_EQ(h.screen.RowText(39), Frame80('\xC0', '\xC4', '\xD9'));
  EXPECT_EQ(h.screen.RowText(40), Frame80('\xDA', '\xC4', '\xBF'));
  EXPECT_EQ(h.screen.TextAt(41, 2, 9), "  Source:");
  EXPECT_EQ(h.screen.RowText(43), Frame80('\xC0', '\xC4', '\xD9'));
}

TEST(ConverterScreenRowsTest, AScreenTooSmallEndsWithCodeOne) {
  // A 24-row display counts as 25 rows, so the files window does not fit.
  testing::FakeHost h(24);
  h.files.Put("CNAMES", "x", 10);
  Frame frame(kId, h.host, true);
  gRecords = 1;
  int code = 0;
  std::string message;
  try {
    frame.Run({"cnames"}, FakeConvert);
  } catch (const ConverterExit& e) {
    code = e.code;
    message = e.message;
  }
  // The exception left Open after the alternate screen was entered and the cursor hidden, so
  // Finish has to undo a half-built screen.
  EXPECT_EQ(frame.Finish(code, message), kExitWindow);
  EXPECT_EQ(h.streams.err(), "\aMKBOARD ERRORLEVEL==1:  Invalid coordinates\n");
  EXPECT_EQ(h.screen.RowText(1), std::string(80, ' '));
  EXPECT_TRUE(h.screen.cursorVisible());
  EXPECT_FALSE(h.screen.alternateScreen());
}

TEST(FrameTest, WithoutWindowsProgressIsPlainScreenText) {
  testing::FakeHost h;
  h.files.Put("CNAMES", "x", 10);
  Frame frame(kId, h.host, /*drawWindows=*/false);
  gRecords = 2;
  frame.Run({"cnames"}, FakeConvert);
  EXPECT_EQ(h.screen.alternateEntries(), 0);
  EXPECT_EQ(h.screen.RowText(1).substr(0, 63), ProgressText(0, Entry(0)));
  EXPECT_EQ(h.screen.RowText(2).substr(0, 63), ProgressText(1, Entry(1)));
  // Progress goes to the screen object in this mode, not to the standard output stream.
  EXPECT_EQ(h.streams.out(), "");
}

TEST(FrameTest, NotesStandBeforeTheMessage) {
  testing::FakeHost h;
  Frame frame(kId, h.host, /*drawWindows=*/false);
  frame.NoteUnmappedDrive('C', "C:\\PCB\\CN\x1b[2JAMES");
  EXPECT_EQ(frame.Finish(kExitSource, ExitMessage(kExitSource, "C:\\PCB")),
            kExitSource);
  // The escape byte in the path is shown as the two characters ^[, so it cannot start a terminal
  // sequence.
  EXPECT_EQ(h.streams.err(),
            "DOSDRIVE_C is not set: C:\\PCB\\CN^[[2JAMES cannot be reached\n"
            "\aMKBOARD ERRORLEVEL==4:  Error accessing conference file "
            "[C:\\PCB]\n");
}

TEST(ProgressLineTest, PlainLineIsSixtyThreeCharacters) {
  // The length 4 is given because the name holds a zero byte, at which a plain literal would end.
  // The line shows that byte as a blank and the escape byte as a dot.
  conftable::ConferenceEntry e = conftable::BuildConferenceEntry(
      std::string("A\0B\x1b", 4), "P", 0, true, true);
  std::string line = ProgressText(7, e);
  EXPECT_EQ(line,
            " 00007 A B.         P" + std::string(29, ' ') + " ECHO   NEWS ");
  EXPECT_EQ(line.size(), 63u);
  // Five digits are a minimum width: a six-digit counter is shown whole and makes the line longer.
  EXPECT_EQ(ProgressText(123456, e).substr(0, 8), " 123456 ");
}

}  // namespace
}  // namespace converters
