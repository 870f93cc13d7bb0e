// SUPERLOG: the all-message log is opened as soon as its line is read and
// stays open for the rest of the run.
#pragma once

#include <memory>
#include <string_view>

#include "processor/core/core.h"
#include "processor/core/shared_file.h"

namespace velt {

struct Run;

// SUPERLOG: the all-message log, open from its configuration line to the
// end of the run.
class SuperLog {
 public:
  explicit SuperLog(Core& core)
      : closeOnFatalExit_(core.trap.AddExitDuty(ExitStage::kOpenFiles,
                                                [this] { file.reset(); })) {}
  std::unique_ptr<SharedFile> file;

 private:
  ExitDuty closeOnFatalExit_;
};

// Sets superLog, (re)opens the log for appending and writes its opening
// lines. A log that cannot be opened goes to the error trap.
void OpenSuperLog(Run& run, std::string_view value);

}  // namespace velt
