/*
 * Draws the flag legend and the flags of one display line through the console's cursor and
 * colours. The legend is a fixed table walked row by row, with each mark printed apart from its
 * text because their colours differ. Neither function restores the cursor or the foreground
 * colour.
 */
#include "processor/text/flag_display.h"

#include <string>
#include <string_view>

#include "processor/core/colours.h"
#include "processor/core/console.h"

namespace velt {

namespace {

struct LegendEntry {
  char mark;
  int colour;
  std::string_view text;
};

constexpr int kLegendRow = 6;
constexpr int kLegendColumns[] = {10, 35, 58};
// Indexed by screen row, then by column: kLegend[1][2] goes to row 7, column 58.
constexpr LegendEntry kLegend[3][3] = {
    {{'^', kBrightWhite, " = Packed taglines"},
     {'%', kYellow, " = Packed SPACES"},
     {'\xFA', kYellow, " = ZK tagline"}},
    {{'\xFE', kLightGreen, " = Added tagline"},
     {'&', kLightMagenta, " = Host or @var@"},
     {'\xFB', kYellow, " = ZK decrypted"}},
    {{'$', kLightCyan, " = Strip special ASCII"},
     {'#', kLightBlue, " = Exp TAB/cut @79"},
     {'~', kLightRed, " = Translated 128+"}},
};

}  // namespace

void ShowFlagsLegend(Console& console) {
  console.Locate(kLegendRow, 2);
  console.Color(kLightGrey);
  console.Print("FLAGS:  ");
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const LegendEntry& e = kLegend[row][col];
      console.Locate(kLegendRow + row, kLegendColumns[col]);
      console.Color(e.colour);
      console.Print(std::string(1, e.mark));
      console.Color(kLightGrey);
      console.Print(e.text);
    }
  }
}

void ShowTextFlags(Console& console, std::span<const TextFlag> flags) {
  // Without flags the cursor and colour stay untouched.
  if (flags.empty()) return;
  // Read once before the loop, so that all flags land on one row wherever printing leaves the
  // cursor.
  const int row = console.Row();
  for (const TextFlag& f : flags) {
    console.Locate(row, f.column);
    console.Color(f.colour);
    // The length 1 is needed, as a single char has no terminating zero.
    console.Print(std::string_view(&f.mark, 1));
  }
}

}  // namespace velt
