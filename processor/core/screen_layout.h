// The banner box and the frame of the scrolling message window.
#pragma once

#include <string>

namespace velt {

class Console;
struct Core;

// The banner's title line: exeName, the interface's name and version.
std::string BannerTitle();

// Rows 1-5: the red banner box with the title line and two yellow lines.
void ShowBanner(Console& console);

// A box of the full 80 columns from row `top` to row `bottom` in the
// console's colours: the corners, "─" rows and "│" sides, blanks inside.
void DrawBox(Console& console, int top, int bottom);

// "│" at both ends of row screenRows-1 in light grey on blue, which stays
// in force; the cursor is left at column 2 of that row.
void RedrawWindowSides(Core& core);

// Scrolls the message window up one row and redraws its sides.
void WindowNewLine(Core& core);

}  // namespace velt
