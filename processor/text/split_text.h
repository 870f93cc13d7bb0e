// The split step: a message's raw text (the concatenation of its text
// blocks) cleaned of control characters and cut into the line table.
#pragma once

#include <string_view>

#include "processor/text/message_lines.h"
#include "processor/text/text_flags.h"

namespace velt {

// Fills lines 1..N of `lines` (every other line emptied) from `text`:
//  - with `ansiAllowed`, the first character of each "`[", "\xFA[" and
//    ".[" becomes ESC; without it every ESC becomes "`";
//  - form feed becomes a line end, bell a blank, 0x10 ">", 0x1D 0xF6,
//    0x11 "<", 0x13 "!"; tabs and every other byte stay;
//  - each line end 0xE3 ends a line; what follows the last line end, and a
//    rest of blanks only, is not part of the message; lines past 149 are
//    dropped and a line of 80 or more characters is cut to 79;
//  - trailing empty lines are not counted, and a text without any line
//    gets the one line "???". N >= 1 afterwards.
// Returns the flags raised: "$" at column 77 for every replacement (colour
// 31 for ESC put in, 11 otherwise), "#" at column 79 (colour 12) for a cut.
TextFlags SplitText(std::string_view text, bool ansiAllowed,
                    MessageLines& lines);
// The same with the flags added to `flags`, which keeps its room.
void SplitText(std::string_view text, bool ansiAllowed, MessageLines& lines,
               TextFlags& flags);

}  // namespace velt
