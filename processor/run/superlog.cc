#include "processor/run/superlog.h"

#include <string>

#include "processor/console/shared_file.h"
#include "processor/run/config_values.h"
#include "processor/run/identity.h"
#include "processor/run/run_state.h"

namespace velt {

void OpenSuperLog(Run& run, std::string_view value) {
  run.settings.superLog = UpperTrimmed(value);
  run.activityText = "Opening SuperLog";
  run.superLogFile.reset();
  run.superLogFile = SharedFile::Open(run, run.settings.superLog,
                                      platform::Access::kReadWrite, true);
  if (run.superLogFile) {
    platform::DateTime now = run.host.clock.Now();
    std::string lines = std::string(79, '-') + "\r\n";
    lines += "  " + std::string(kExeName) + " MessageLog opened " +
             platform::DateText(now) + " " + platform::TimeText(now) +
             " during " + run.cmdWord + " " + run.hostId + "\r\n";
    lines += "\r\n";
    run.superLogFile->Append(lines);
  }
  run.activityText = "";
}

}  // namespace velt
