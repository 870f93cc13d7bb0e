// The one mapping from DOS file names to host paths.
//
//   C:\PCB\MAIN\MSGS   looked up under $DOSDRIVE_C (D: under $DOSDRIVE_D, ...)
//   C:MSGS             the same: a drive letter always means the drive's root
//   ..\WORK\MSGS       relative to the current directory (or a base
//                      directory given in its place)
//   \srv\bbs\MSGS      absolute on the host
//
// "\" and "/" both separate components; repeated separators count as one.
// Each component is matched against its directory case-insensitively (ASCII
// letters; an exact match wins, and among several case-insensitive matches
// the one first in byte order). "." and ".." keep their meaning. Components
// that do not exist are kept as written, so a created file takes the name as
// written. A trailing separator is kept in the host path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/files.h"

namespace platform {

// How much of the name must already exist.
enum class NameUse {
  // Every component: a missing directory gives kPathNotFound, a missing
  // final component kFileNotFound.
  kExisting,
  // The directories: the final component may be missing (a file to create).
  kCreate,
  // Nothing: missing components are kept as written (names for a shell).
  kAnyPath,
};

// Maps `dosName` to `*hostPath`. A drive letter whose DOSDRIVE_x variable is
// not set (or empty) gives kPathNotFound with a detail naming the variable.
// An empty name or one holding a NUL byte gives kBadFileName. On
// kFileNotFound and kPathNotFound *hostPath still receives the path as far as
// it could be mapped (the rest as written), when there is one. Relative
// names start from `baseDir` (a host path) when it is not empty.
Status MapDosName(std::string_view dosName, const Environment& env,
                  std::string* hostPath, NameUse use = NameUse::kExisting,
                  std::string_view baseDir = {});

// The environment variable that maps a drive letter ('c' or 'C' gives
// "DOSDRIVE_C").
std::string DriveVariable(char driveLetter);

// The drive letter (upper case) when `dosName` begins with one whose
// DOSDRIVE_x variable is not set or empty, so that the name cannot be
// reached; nullopt otherwise.
std::optional<char> UnmappedDriveLetter(std::string_view dosName,
                                        const Environment& env);

// What to tell the operator about such a name, once per letter:
// "DOSDRIVE_C is not set: C:\PCB\CNAMES cannot be reached". `shownName` is
// the name as it may be shown (made harmless by the caller).
std::string UnmappedDriveText(char driveLetter, std::string_view shownName);

}  // namespace platform
