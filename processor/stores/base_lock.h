// The "LOCKED" protocol of the message bases, used when other nodes may be
// writing (SLOW mode).
//
// The lock field in the header record is what every node honours. Testing
// it and writing "LOCKED" happen under the header's record lock, so two
// writers can never both find it free and both take it.
#pragma once

#include <string>

#include "processor/stores/message_base_header.h"

namespace velt {

struct Core;
class SharedFile;

inline constexpr int kLockTries = 30;

// Waits (one-second steps, at most kLockTries) for the lock field to be
// free, then writes "LOCKED" and commits the base. A base still locked
// after the last try is entered by force: "FORCED MESSAGE-BASE ENTRY!" on
// the screen and "Forced Messagebase Open: " + path in the error log.
// Returns the header as it stood before "LOCKED" was written, or false when
// the base is too short to hold a header (nothing is written then).
bool TakeBaseLock(Core& core, SharedFile& base, const std::string& path,
                  MessageBaseHeader* header);

// Clears the lock field and commits the index, then the base.
void ReleaseBaseLock(Core& core, SharedFile& base, SharedFile& index);

}  // namespace velt
