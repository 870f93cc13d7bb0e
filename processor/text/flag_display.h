// The text steps' flags on the screen: the FLAGS legend that explains
// them, and the flags themselves on the current display line.
#pragma once

#include <span>

#include "processor/text/text_flags.h"

namespace velt {

class Console;

// Draws the legend on rows 6 to 8: "FLAGS:  " at row 6, column 2 (colour
// 7), then three entries a row at columns 10, 35 and 58, each the flag in
// its colour and its text in colour 7. The background stays the console's.
void ShowFlagsLegend(Console& console);

// Draws each flag at its column of the cursor's row in its colour, in the
// order raised, as the steps would have drawn them while working: the
// cursor is left behind the last flag and the foreground colour is the
// last flag's.
void ShowTextFlags(Console& console, std::span<const TextFlag> flags);

}  // namespace velt
