// The short pause before mail is processed, which gives the operator the
// chance to stop the run before any mail, packet or work file is touched.
#pragma once

namespace velt {

struct Run;

// Counts "  # Second Pause [ESC=abort; SPACE=pause; OTHER=continue]  "
// from 6 down to 0 in place, one step a second (counted on from the second
// the run's pauses last noted). Space starts the count again at 6, any
// other key ends the pause at once, ESC frees this node's status record
// and ends the run. Keys waiting before the pause are dropped.
void PauseBeforeProcessing(Run& run);

}  // namespace velt
