// Lines the import writes into the scrolling message window.
#pragma once

#include <string_view>

namespace velt {

struct Core;

// The text on the window's bottom row from column 2, in `colour` on blue,
// cut to the window's width; then the window scrolls by one line.
void ShowWindowLine(Core& core, int colour, std::string_view text);

}  // namespace velt
