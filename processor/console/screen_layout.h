// The banner box and the frame of the scrolling message window.
#pragma once

namespace velt {

struct Run;

// Rows 1-5: the red banner box with the title line and two yellow lines.
void ShowBanner(Run& run);

// "│" at both ends of row screenRows-1 in light grey on blue; the cursor is
// left at column 2 of that row.
void RedrawWindowSides(Run& run);

// Scrolls the message window up one row and redraws its sides.
void WindowNewLine(Run& run);

}  // namespace velt
