// Moving export pointers by hand: TOP to the newest message, SET to a
// chosen one.
#pragma once

namespace velt {

struct Core;
class HostFiles;

// LastMessage of conference n := the highest message number of its base
// (-2 when the base is missing); negative counters become 0.
void ResetToTop(Core& core, HostFiles& files, int conf);

// LastMessage of conference n from the request: a number m >= 0 gives
// max(lowest, min(highest, m)); -k gives max(lowest, highest - k); a base
// whose highest number is below 1 gives max(lowest, 0). Negative counters
// become 0.
void SetPointer(Core& core, HostFiles& files, int conf, double requested);

}  // namespace velt
