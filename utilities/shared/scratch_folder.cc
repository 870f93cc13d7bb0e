/*
 * Creates a randomly named folder under the system's temporary folder and deletes the whole tree
 * on destruction; an empty path_ marks failure, and the destructor then removes nothing.
 */
#include "utilities/shared/scratch_folder.h"

#include <filesystem>
#include <random>

namespace utility {

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::random_device seed;
  std::mt19937_64 gen(seed());
  // create_directory fails on a name that exists, so two tools at once
  // never share a folder.
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path p =
        tmp / ("velt-tool-" + std::to_string(gen() % 1000000000));
    if (std::filesystem::create_directory(p, ec) && !ec) {
      path_ = p.string();
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ScratchFolder::Subfolder(const std::string& name) const {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::path(path_) / name;
  // create_directory returns false without an error when the folder exists, so asking twice for
  // one name gives "" the second time. Callers need a distinct name for each use.
  if (!std::filesystem::create_directory(p, ec) || ec) return "";
  return p.string();
}

}  // namespace utility
