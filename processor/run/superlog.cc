/*
 * Starts the all-message log when its configuration line is read, leaving the open file in the Run
 * for later writers. The activity text is set around the work so that the error trap can tell what
 * was being done.
 */
#include "processor/run/superlog.h"

#include <string>

#include "processor/core/identity.h"
#include "processor/core/shared_file.h"
#include "processor/run/config_values.h"
#include "processor/run/run_state.h"

namespace velt {

void OpenSuperLog(Run& run, std::string_view value) {
  run.config.settings.superLog = UpperTrimmed(value);
  run.core.trap.activityText = "Opening SuperLog";
  // Closed first, because the assignment below would otherwise open the new file while the old one
  // was still open.
  run.superLog.file.reset();
  run.superLog.file = SharedFile::Open(run.core, run.config.settings.superLog,
                                       platform::Access::kReadWrite, true);
  // Without a file the opening lines are skipped.
  if (run.superLog.file) {
    platform::DateTime now = run.core.host.clock.Now();
    std::string lines = std::string(79, '-') + "\r\n";
    lines += "  " + std::string(kExeName) + " MessageLog opened " +
             platform::DateText(now) + " " + platform::TimeText(now) +
             " during " + run.cmdWord + " " + run.hostId + "\r\n";
    lines += "\r\n";
    run.superLog.file->Append(lines);
  }
  run.core.trap.activityText = "";
}

}  // namespace velt
