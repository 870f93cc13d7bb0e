/*
 * Draws the banner and the message window on a test host's screen and reads back characters,
 * colours and cursor. One test covers the five banner rows; the other ends a line in the window on
 * two screen heights. Each run builds its own host, so no screen state carries over.
 */
#include "processor/core/screen_layout.h"

#include <gtest/gtest.h>

#include "processor/testing/test_host.h"

namespace velt {
namespace {

TEST(ShowBanner, RedBoxWithCentredTitle) {
  testing::TestHost t;
  ShowBanner(t.core().console);
  EXPECT_EQ(t.screen.TextAt(1, 1, 2), "\xDA\xC4");
  EXPECT_EQ(t.screen.TextAt(1, 80, 1), "\xBF");
  EXPECT_EQ(t.screen.TextAt(5, 1, 1), "\xC0");
  EXPECT_EQ(t.screen.TextAt(5, 80, 1), "\xD9");
  EXPECT_EQ(t.screen.TextAt(3, 1, 1), "\xB3");
  EXPECT_EQ(t.screen.CellAt(1, 1).attr, 0x47);  // light grey on red
  // The title is 8 + 63 + 5 = 76 characters, so it starts at column 41 - 76 / 2 = 3.
  EXPECT_EQ(t.screen.TextAt(2, 3, 76),
            "VELT.EXE               PCBoard 14.x QWK Packet Interface"
            "               1.09U");
  EXPECT_EQ(t.screen.CellAt(2, 3).attr, 0x4F);
  // Rows 3 and 4: yellow lines framed by 244 and 245.
  std::string row3 = t.screen.RowText(3), row4 = t.screen.RowText(4);
  size_t a = row3.find('\xF4'), b = row3.rfind('\xF4');
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(a, b);
  EXPECT_EQ(t.screen.CellAt(3, static_cast<int>(a) + 1).attr, 0x4E);
  EXPECT_EQ(static_cast<int>(a) + 1, 41 - static_cast<int>(b - a + 1) / 2);
  EXPECT_NE(row4.find('\xF5'), row4.rfind('\xF5'));
  EXPECT_EQ(t.screen.Attribute(), 0x07);
}

TEST(WindowSides, DrawnOnTheRowAboveTheLast) {
  for (int rows : {25, 43}) {
    testing::TestHost t(rows);
    Core& core = t.core();
    // The window must end on the row WindowNewLine uses, 24 of 25 or 42 of 43.
    core.console.Window(14, rows - 1);
    WindowNewLine(core);
    EXPECT_EQ(t.screen.TextAt(rows - 1, 1, 1), "\xB3") << rows;
    EXPECT_EQ(t.screen.TextAt(rows - 1, 80, 1), "\xB3") << rows;
    EXPECT_EQ(t.screen.CellAt(rows - 1, 80).attr, 0x17) << rows;
    EXPECT_EQ(t.screen.Col(), 2) << rows;
    EXPECT_EQ(t.screen.Row(), rows - 1) << rows;
  }
}

}  // namespace
}  // namespace velt
