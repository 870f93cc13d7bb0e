// The FLAGS legend and the flags on a display line, read back from an
// in-memory screen.
#include "processor/text/flag_display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fakes/fake_screen.h"
#include "processor/core/console.h"

namespace velt {
namespace {

// The attribute of colour `fg` on blue.
uint8_t OnBlue(int fg) {
  // Blue is background 1, hence 0x10. The low four bits are the colour, and 16 stands for
  // blinking, which is bit 0x80 in the attribute: 30 gives 0x10 + 14 + 0x80 = 0x9E.
  return static_cast<uint8_t>(0x10 | (fg & 15) | (fg & 16 ? 0x80 : 0));
}

TEST(FlagDisplay, LegendOnRowsSixToEight) {
  platform::FakeScreen screen;
  Console console(screen);
  // Sets the blue background that the legend has to leave alone; every attribute below is expected
  // on it.
  console.Colors(7, 1);
  ShowFlagsLegend(console);

  EXPECT_EQ(screen.TextAt(6, 2, 8), "FLAGS:  ");
  EXPECT_EQ(screen.CellAt(6, 2).attr, OnBlue(7));
  struct Entry {
    int row, col;
    std::string text;
    int colour;
  };
  const Entry entries[] = {
      {6, 10, "^ = Packed taglines", 15},
      {6, 35, "% = Packed SPACES", 14},
      {6, 58, "\xFA = ZK tagline", 14},
      {7, 10, "\xFE = Added tagline", 10},
      {7, 35, "& = Host or @var@", 13},
      {7, 58, "\xFB = ZK decrypted", 14},
      {8, 10, "$ = Strip special ASCII", 11},
      {8, 35, "# = Exp TAB/cut @79", 9},
      {8, 58, "~ = Translated 128+", 12},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(screen.TextAt(e.row, e.col, static_cast<int>(e.text.size())),
              e.text)
        << e.row << "," << e.col;
    // The mark's cell has the entry's colour, and the blank right after it is already back in
    // grey.
    EXPECT_EQ(screen.CellAt(e.row, e.col).attr, OnBlue(e.colour)) << e.text;
    EXPECT_EQ(screen.CellAt(e.row, e.col + 1).attr, OnBlue(7)) << e.text;
  }
  // Nothing between the entries.
  EXPECT_EQ(screen.TextAt(7, 2, 8), std::string(8, ' '));
}

TEST(FlagDisplay, FlagsAtTheirColumnsOfTheCurrentLine) {
  platform::FakeScreen screen;
  Console console(screen);
  console.Colors(3, 1);
  console.Locate(20, 2);
  console.Print("MAIN     123  01-26");
  // Each flag is mark, column and colour. They are not sorted by column, and two share column 77,
  // so the order of drawing shows.
  const TextFlag flags[] = {
      {'$', 77, 31},    {'$', 77, 11},    {'#', 79, 12},
      {'\xFE', 24, 10}, {'\xFB', 25, 30},
  };
  ShowTextFlags(console, flags);

  EXPECT_EQ(screen.Row(), 20);
  // The line's text fills columns 2 to 20, and 21 to 23 stay blank up to the first flag at 24.
  EXPECT_EQ(screen.TextAt(20, 2, 22), "MAIN     123  01-26   ");
  EXPECT_EQ(screen.TextAt(20, 24, 2), "\xFE\xFB");
  EXPECT_EQ(screen.CellAt(20, 24).attr, OnBlue(10));
  EXPECT_EQ(screen.CellAt(20, 25).attr, OnBlue(30));  // blinking yellow
  // The later flag at a column is the one that stays.
  EXPECT_EQ(screen.TextAt(20, 77, 1), "$");
  // Colour 11 replaced the 31 drawn first, and its blinking went with it.
  EXPECT_EQ(screen.CellAt(20, 77).attr, OnBlue(11));
  EXPECT_EQ(screen.TextAt(20, 79, 1), "#");
  EXPECT_EQ(screen.CellAt(20, 79).attr, OnBlue(12));
  // A flag changes one cell only, so the column between 77 and 79 stays blank.
  EXPECT_EQ(screen.TextAt(20, 78, 1), " ");
}

}  // namespace
}  // namespace velt
