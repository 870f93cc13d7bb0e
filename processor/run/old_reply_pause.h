// CHECK_REP: when a reply packet from an earlier run is still there, a
// ten-step pause lets the operator stop, delete it or go on.
#pragma once

namespace velt {

struct Run;

// ESC ends the run; K deletes the packet and prints "KILLED!"; any other
// key goes on at once; without a key the pause lasts about nine seconds.
void OldReplyPause(Run& run);

}  // namespace velt
