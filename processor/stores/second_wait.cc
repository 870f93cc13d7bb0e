#include "processor/stores/second_wait.h"

#include "processor/run/run_state.h"

namespace velt {

void WaitForNextSecond(Run& run) {
  int start = run.host.clock.Now().second;
  // Bounded so that a clock that stands still cannot hang the run.
  for (int i = 0; i < 200 && run.host.clock.Now().second == start; ++i)
    run.host.clock.Idle();
}

}  // namespace velt
