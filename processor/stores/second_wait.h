// The one-second wait of the polling loops.
#pragma once

namespace velt {

struct Run;

// Waits until the clock's seconds value changes (at most about a second).
void WaitForNextSecond(Run& run);

}  // namespace velt
