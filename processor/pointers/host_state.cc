// Placeholder until the pointer file lands.
#include "processor/pointers/host_state.h"

#include "processor/run/run_end.h"

namespace velt {

void OpenHostState(Run& run) { throw RunEnd{0}; }

}  // namespace velt
