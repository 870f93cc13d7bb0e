#include "processor/pointers/host_files.h"

#include "processor/core/core.h"
#include "processor/pointers/lifetime_counter.h"

namespace velt {

HostFiles::HostFiles(Core& core)
    : closeFiles_(
          core.trap.AddExitDuty(ExitStage::kOpenFiles, [this] { Close(); })),
      writeCounter_(
          core.trap.AddExitDuty(ExitStage::kLifetimeCounter, [this, &core] {
            // Before the per-host files are opened the counter has no file
            // yet: writing it fails, and a failure inside the fatal exit is
            // unrecoverable.
            if (lifetime.fileName.empty())
              core.trap.UnrecoverableExit(platform::kBadFileName);
            WriteLifetimeCounter(core, lifetime);
          })) {}

void HostFiles::Close() {
  callerLog.reset();
  pointerFile.reset();
  confTable.reset();
}

}  // namespace velt
