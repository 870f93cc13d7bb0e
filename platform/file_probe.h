// Asking whether a name holds a file, and taking a name away, without ever
// creating a file, writing through a link or touching what is not a file.
//
// A device, a FIFO, a socket or a directory is no file to these: an
// existence test calls it absent and leaves it, since such a thing always
// has length 0 and may never answer a read. A symbolic link is followed to
// learn whether it leads to a file; a dangling one is absent and stays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

namespace platform {

struct FileProbe {
  // A regular file, itself or at the end of a symbolic link.
  bool regular = false;
  // Its length (0 when not regular).
  uint64_t length = 0;
};

// Called with a failure other than the name's absence: true runs the step
// again, false gives it up (the probe then returns that failure).
using ProbeRetry = std::function<bool(const Status&)>;

// Looks at `dosName` step by step: what the name is, what a link leads to,
// then an open (read and write, else read only) and the length. A name
// that is not there (or a link leading nowhere) gives Ok with `regular`
// false, as does anything that is not a regular file, which is never
// opened. Nothing is created.
Status ProbeRegularFile(FileSystem& files, const std::string& dosName,
                        const ProbeRetry& retry, FileProbe* out);

// Removes a regular file, or a symbolic link itself (never what it leads
// to), so that a file made afterwards under the name is a new one; a
// device, FIFO, socket or directory stays. A name that is not there is no
// failure. *removed tells whether the name went.
Status RemoveFileOrLink(FileSystem& files, const std::string& dosName,
                        bool* removed);

}  // namespace platform
