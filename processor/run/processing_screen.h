// The screen of mail processing, drawn before each driver runs:
//
//   rows 1-5              the banner
//   rows 6-8              the FLAGS legend of the text steps
//   rows 9-12             the status box (dark grey on light grey); rows
//                         10 and 11 hold the status panel
//   row 13 to screenRows  the message window's box (light grey on blue):
//                         "Processing <hostId> Mail..." at row
//                         screenRows - 3, column 28, and the speed
//                         indicator at column 70 of its lower border;
//                         message lines scroll in rows 14 to screenRows - 1
#pragma once

namespace velt {

struct Run;

// Today's weekday name for the logs (tomorrow's weekday log is deleted),
// then the screen above, with the status panel showing "Working...".
void DrawProcessingScreen(Run& run);

}  // namespace velt
