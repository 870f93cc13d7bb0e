// The step after every message export writes to the work message file and
// every message import stores: it counts the message, reads the keyboard
// (ESC stops, F and S choose FAST or SLOW) and refreshes the status panel.
#pragma once

namespace velt {

struct Session;

enum class Tick {
  kGoOn,
  // ESC was pressed: the caller ends its scan or import after the message
  // just handled (the export scan through its end-of-conference step, the
  // import through its abort step).
  kStop,
};

// Counts the message in confMsgCount, runTotal and the lifetime counter,
// then reads one key without waiting:
//  - ESC returns kStop at once;
//  - F (or f): FAST, and no more node status writes (nodeNum -1, the node
//    number put aside), with a 1500 Hz tone;
//  - S (or s): SLOW, and the node number put aside by F back, with a
//    500 Hz tone.
// The speed indicator is redrawn when the mode differs from the one it
// shows, and the status panel is refreshed.
[[nodiscard]] Tick MessageTick(Session& s);

// "(SLOW)" or "(FAST)" in yellow on blue at column 70 of the last row, on
// the message window's lower border, when speedMode differs from what the
// indicator shows. The cursor goes back where it was, in cyan on blue.
void ShowSpeedIndicator(Session& s);

}  // namespace velt
