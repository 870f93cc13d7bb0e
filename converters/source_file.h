// Opening the file a converter reads: only a regular file is read, since a
// FIFO or a device may never end or never answer.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace converters {

// Opens `name` read-only (sharing allowed, never creating, never waiting).
// A name that cannot be opened, or names no regular file, ends the run with
// code 4 and the name.
std::unique_ptr<platform::File> OpenSource(platform::FileSystem& files,
                                           const std::string& name);

}  // namespace converters
