// A folder of the tool's own under the system's temporary folder, removed
// with everything in it when the object goes: where packets are unpacked
// and new ones put together.
#pragma once

#include <string>

namespace utility {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // False when no folder could be made.
  bool ok() const { return !path_.empty(); }
  // The folder's host path, without a separator at the end.
  const std::string& path() const { return path_; }
  // A new empty folder inside it (its host path); "" when it cannot be made.
  std::string Subfolder(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace utility
