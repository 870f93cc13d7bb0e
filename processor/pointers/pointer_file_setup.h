// Opening the host's pointer file for the run: found, created, converted
// from the older text form, or grown to one record per conference.
#pragma once

namespace velt {

struct Run;

// Needs Run::pointerFileName, the conference table open and confCount.
// Leaves Run::pointerFile open and Run::pointerFileNew set when the file
// did not exist.
void SetUpPointerFile(Run& run);

}  // namespace velt
