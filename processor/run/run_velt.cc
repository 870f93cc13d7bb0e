#include "processor/run/run_velt.h"

#include <exception>
#include <new>

#include "processor/core/drive_notices.h"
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

// An unset drive variable met where no failure reached the trap (a shell
// name, a time stamp) is still told before the run ends.
void TellLastDriveNotices(Run& run) {
  try {
    TellDriveNotices(run.core);
  } catch (const RunEnd&) {
  }
}

int RunVelt(platform::Host& host, std::string_view commandTail) {
  return RunVelt(host, commandTail, Scans{});
}

int RunVelt(platform::Host& host, std::string_view commandTail,
            const Scans& scans) {
  if (AnswerHelpOrVersion(host.streams, commandTail)) return 0;
  Run run(host);
  int code = 0;
  try {
    RunStages(run, commandTail, scans);
  } catch (const RunEnd& end) {
    code = end.exitCode;
  } catch (const std::bad_alloc&) {
    code = EndAfterUnexpectedFailure(run, platform::kOutOfMemory);
  } catch (const std::exception&) {
    code = EndAfterUnexpectedFailure(run, platform::kInvalidArgument);
  }
  TellLastDriveNotices(run);
  host.screen.Flush();
  return code;
}

}  // namespace velt
