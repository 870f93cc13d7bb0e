#include "processor/run/run_velt.h"

#include <exception>
#include <new>

#include "processor/core/run_end.h"
#include "processor/pointers/host_state.h"
#include "processor/run/host_config.h"
#include "processor/run/run_sequence.h"
#include "processor/run/run_state.h"
#include "processor/run/scans.h"
#include "processor/run/startup.h"

namespace velt {

namespace {

// A failure the operations did not expect still ends the run the orderly
// way, with its message, the logs and exit code 0.
int EndAfterUnexpectedFailure(Run& run, int code) {
  try {
    run.core.trap.FatalExit(code);
  } catch (const RunEnd& end) {
    run.core.host.screen.Flush();
    return end.exitCode;
  } catch (...) {
  }
  return 0;
}

// The stages of the run in turn. A stage that ends the run early throws
// RunEnd; the run's own end is decided here.
void RunStages(Run& run, std::string_view commandTail, const Scans& scans) {
  StartUp(run, commandTail);
  ReadHostConfiguration(run);
  AfterHostState after =
      OpenHostState(run.core, run.hostFiles, run.config.settings,
                    run.config.maps, run.Request());
  if (after == AfterHostState::kRefused) return;
  RunSequence(run, scans);
}

}  // namespace

int RunVelt(platform::Host& host, std::string_view commandTail) {
  return RunVelt(host, commandTail, Scans{});
}

int RunVelt(platform::Host& host, std::string_view commandTail,
            const Scans& scans) {
  Run run(host);
  try {
    RunStages(run, commandTail, scans);
  } catch (const RunEnd& end) {
    host.screen.Flush();
    return end.exitCode;
  } catch (const std::bad_alloc&) {
    return EndAfterUnexpectedFailure(run, platform::kOutOfMemory);
  } catch (const std::exception&) {
    return EndAfterUnexpectedFailure(run, platform::kInvalidArgument);
  }
  host.screen.Flush();
  return 0;
}

}  // namespace velt
