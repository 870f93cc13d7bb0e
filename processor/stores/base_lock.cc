/*
 * Takes and frees the lock field in a base's header record, holding the range lock just while the
 * field is read and written, not while waiting for its holder.
 */
#include "processor/stores/base_lock.h"

#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/second_wait.h"
#include "processor/core/shared_file.h"
#include "processor/stores/base_header_io.h"

namespace velt {

bool TakeBaseLock(Core& core, SharedFile& base, const std::string& path,
                  MessageBaseHeader* header) {
  for (int tries = 0;;) {
    LockHeader(base);
    core.trap.lockRetried = 0;
    if (!ReadBaseHeader(base, header)) {
      UnlockHeader(base);
      return false;
    }
    // The read waited for another process: take the field as it is now.
    if (core.trap.lockRetried != 0) {
      // This pass does not count as a try; only waits for a set field use up kLockTries.
      UnlockHeader(base);
      continue;
    }
    if (header->Locked() && tries < kLockTries) {
      // Let the holder in to clear its lock while we wait.
      UnlockHeader(base);
      core.console.ShowAt(
          2, kLightGrey,
          "Locked" + common::NumberText(kLockTries - tries) + " ");
      WaitForNextSecond(core.host.clock);
      ++tries;
      continue;
    }
    if (header->Locked()) {
      core.console.ShowAt(40, kLightRed + kBlink, "FORCED MESSAGE-BASE ENTRY!");
      AppendErrorLog(core, "Forced Messagebase Open: " + path);
    }
    // The change goes into a copy, so the caller's header keeps the lock field as it was read.
    MessageBaseHeader locked = *header;
    locked.LockField = std::string(kLockedText);
    WriteBaseHeader(core, base, locked);
    // Flushed before the range is given up, so that the next process to lock it finds the field
    // set.
    base.Flush();
    UnlockHeader(base);
    return true;
  }
}

void ReleaseBaseLock(Core& core, SharedFile& base, SharedFile& index) {
  UpdateBaseHeader(core, base, [](MessageBaseHeader& h) {
    h.LockField = std::string(kFreeText);
  });
  index.Flush();
  base.Flush();
}

}  // namespace velt
