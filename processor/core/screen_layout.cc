#include "processor/core/screen_layout.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/identity.h"

namespace velt {

namespace {

constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0',
               kBottomRight = '\xD9', kHorizontal = '\xC4', kVertical = '\xB3';

// The two lines under the title, framed by characters 244 and 245.
constexpr std::string_view kBannerLine3 =
    "Mail exchange between this board and its QWK network hub";
constexpr std::string_view kBannerLine4 =
    "Every message stored safely, every pointer kept in step";

void PrintCentred(Console& c, int row, std::string_view text) {
  c.Locate(row, 41 - static_cast<int>(text.size()) / 2);
  c.Print(text);
}

}  // namespace

std::string BannerTitle() {
  return std::string(kExeName) +
         "               PCBoard 14.x QWK Packet Interface               " +
         std::string(kVersion);
}

void ShowBanner(Console& c) {
  c.Colors(kLightGrey, kBlack);
  c.Clear();
  c.Colors(kLightGrey, kRed);
  DrawBox(c, 1, 5);
  c.Color(kBrightWhite);
  PrintCentred(c, 2, BannerTitle());
  c.Color(kYellow);
  PrintCentred(c, 3, "\xF4" + std::string(kBannerLine3) + "\xF4");
  PrintCentred(c, 4, "\xF5" + std::string(kBannerLine4) + "\xF5");
  c.Colors(kLightGrey, kBlack);
}

void DrawBox(Console& c, int top, int bottom) {
  c.Locate(top, 1);
  c.Print(std::string(1, kTopLeft) + std::string(78, kHorizontal) + kTopRight);
  for (int row = top + 1; row < bottom; ++row) {
    c.Locate(row, 1);
    c.Print(std::string(1, kVertical) + std::string(78, ' ') + kVertical);
  }
  c.Locate(bottom, 1);
  c.Print(std::string(1, kBottomLeft) + std::string(78, kHorizontal) +
          kBottomRight);
}

namespace {

// The message area's two sides on its bottom row, in light grey on blue;
// `known` when the row is known to be blank (just scrolled in), so that
// they need not be asked for first. The cursor ends at column 2.
void DrawWindowSides(Core& core, bool known) {
  Console& c = core.console;
  c.Colors(kLightGrey, kBlue);
  const std::string_view side(&kVertical, 1);
  const int row = core.screenRows - 1;
  // Every message line asks for the sides: drawn over themselves they
  // would change nothing.
  if (known || !c.Shows(row, 80, kVertical) || !c.Shows(row, 1, kVertical)) {
    c.Locate(row, 80);
    c.Print(side);
    c.Locate(row, 1);
    c.Print(side);
  }
  c.Locate(row, 2);
}

}  // namespace

void RedrawWindowSides(Core& core) { DrawWindowSides(core, false); }

void WindowNewLine(Core& core) {
  Console& c = core.console;
  const int row = core.screenRows - 1;
  // A line end ends the row wherever on it the cursor is.
  if (c.Row() != row) c.Locate(row, 3);
  c.PrintLine();
  // Still on the bottom row: the window scrolled, as it does after every
  // message line, and the new row is blank.
  DrawWindowSides(core, c.Row() == row);
}

}  // namespace velt
