#include "processor/stores/base_lock.h"

#include "common/numbers.h"
#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"
#include "processor/stores/base_header_io.h"
#include "processor/stores/second_wait.h"

namespace velt {

namespace {

void ShowAt(Run& run, int column, int colour, const std::string& text) {
  int old = run.console.foreground();
  run.console.Column(column);
  run.console.Color(colour);
  run.console.Print(text);
  run.console.Color(old);
}

}  // namespace

bool TakeBaseLock(Run& run, SharedFile& base, const std::string& path,
                  MessageBaseHeader* header) {
  for (int tries = 0;;) {
    LockHeader(base);
    run.lockRetried = 0;
    if (!ReadBaseHeader(base, header)) {
      UnlockHeader(base);
      return false;
    }
    // The read waited for another process: take the field as it is now.
    if (run.lockRetried != 0) {
      UnlockHeader(base);
      continue;
    }
    if (header->Locked() && tries < kLockTries) {
      // Let the holder in to clear its lock while we wait.
      UnlockHeader(base);
      ShowAt(run, 2, kLightGrey,
             "Locked" + common::NumberText(kLockTries - tries) + " ");
      WaitForNextSecond(run);
      ++tries;
      continue;
    }
    if (header->Locked()) {
      ShowAt(run, 40, kLightRed + kBlink, "FORCED MESSAGE-BASE ENTRY!");
      AppendErrorLog(run, "Forced Messagebase Open: " + path);
    }
    MessageBaseHeader locked = *header;
    locked.LockField = std::string(kLockedText);
    WriteBaseHeader(run, base, locked);
    base.Flush();
    UnlockHeader(base);
    return true;
  }
}

void ReleaseBaseLock(Run& run, SharedFile& base, SharedFile& index) {
  UpdateBaseHeader(run, base, [](MessageBaseHeader& h) {
    h.LockField = std::string(kFreeText);
  });
  index.Flush();
  base.Flush();
}

}  // namespace velt
