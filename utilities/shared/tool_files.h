// Reading the files the tools look at, through the platform's DOS names,
// and saying in words why one could not be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace utility {

// Every byte of the regular file `dosName`. A folder or a device is
// refused (kAccessError) rather than read: it may never end.
platform::Status ReadWholeFile(platform::FileSystem& files,
                               const std::string& dosName, std::string* bytes);
// Its first `most` bytes (all of them when it is shorter).
platform::Status ReadFileStart(platform::FileSystem& files,
                               const std::string& dosName, uint64_t most,
                               std::string* bytes);

// Why an operation failed, for the sysop: "not found", "access denied",
// the DOSDRIVE_x sentence the platform gives, or the failure code.
std::string FailureText(const platform::Status& status);

// What `dosName` names; nullopt when it does not exist (or cannot be
// reached: *why says why, when given).
std::optional<platform::FileKind> KindOfName(platform::FileSystem& files,
                                             const std::string& dosName,
                                             std::string* why = nullptr);

}  // namespace utility
