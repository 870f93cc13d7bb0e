// What a file looked like at one moment (its length and modification
// time), to tell afterwards whether an outside program changed it.
#pragma once

#include <cstdint>
#include <string>

namespace velt {

struct Core;

struct FileStamp {
  bool present = false;
  uint64_t length = 0;
  uint32_t modified = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of `name`; a file that is not there is not present. Other
// failures go to the error trap.
FileStamp StampOf(Core& core, const std::string& name);

}  // namespace velt
