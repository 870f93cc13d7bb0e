// The marks the routing rules write over a message's open display line, at
// fixed columns of the cursor's row, in blinking colours.
#pragma once

namespace velt {

class Console;

enum class RoutingMark {
  kMadeSysop,      // 0xF7 at column 17, blinking yellow
  kDuplicate,      // "DUP!" at column 17, blinking bright white
  kTrashCanned,    // "TCANNED!" at column 11, blinking yellow
  kSendToMain,     // "Send to MAIN!" at column 11, blinking yellow
  kSendToNetNews,  // "Send to NETNEWS!" at column 10, blinking yellow
};

// Shows `mark` on the current row; the foreground in force before comes
// back afterwards and the cursor stays behind the mark.
void ShowRoutingMark(Console& console, RoutingMark mark);

}  // namespace velt
