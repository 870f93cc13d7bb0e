// The real file system (POSIX, DOS names, fcntl sharing), for mains and the
// in-process tests that work on a temporary directory.
#pragma once

#include <memory>

#include "platform/environment.h"
#include "platform/files.h"

namespace platform {

// `env` supplies the DOSDRIVE_x variables and must outlive the result.
std::unique_ptr<FileSystem> MakeRealFileSystem(const Environment& env);

}  // namespace platform
