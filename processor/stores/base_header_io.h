// Reading and writing a message base's header record, each read-modify-
// write under a record lock on the header so that another process (one of
// ours, or a node that honours record locks) cannot slip in between.
#pragma once

#include <functional>

#include "processor/stores/message_base_header.h"

namespace velt {

struct Core;
class SharedFile;

// The header record; false when the base is too short to hold one.
bool ReadBaseHeader(SharedFile& base, MessageBaseHeader* header);

// Writes the header record; a number MBF cannot hold ends the run (code 6).
void WriteBaseHeader(Core& core, SharedFile& base,
                     const MessageBaseHeader& header);

// The header record's range lock. Another process's lock makes LockHeader
// wait through the error trap (DOSLOCK, one-second retries); our own reads
// and writes through the same open file do not conflict with it. There is
// no scope guard on purpose: an unlock that failed inside a destructor
// could not end the run cleanly, and closing the file drops the lock on
// every early end anyway.
void LockHeader(SharedFile& base);
void UnlockHeader(SharedFile& base);

// Reads the header, lets `change` alter it and writes it back, all under the
// range lock. A read that had to be retried (lockRetried) is done again so
// that the change always works on what is in the file now. False (nothing
// written) when the base is too short to hold a header.
bool UpdateBaseHeader(Core& core, SharedFile& base,
                      const std::function<void(MessageBaseHeader&)>& change);

}  // namespace velt
