// The tests' one temporary directory, removed with everything in it when
// the object goes, and whole-file helpers on host paths.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace platform::testing {

inline void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << data;
}

// WriteFile, making the directories on the way first.
inline void WriteFileMakingDirs(const std::string& path,
                                const std::string& data) {
  std::filesystem::path p = path;
  std::error_code ec;
  if (p.has_parent_path())
    std::filesystem::create_directories(p.parent_path(), ec);
  WriteFile(path, data);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "velt") {
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (std::string(prefix) + "-XXXXXX"))
                              .string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's host path, without a separator at the end.
  const std::string& path() const { return path_; }
  // The host path of `name` inside it.
  std::string operator/(const std::string& name) const {
    return path_ + "/" + name;
  }

  // Whole-file helpers on names inside it.
  void Write(const std::string& name, const std::string& bytes) const {
    WriteFileMakingDirs(*this / name, bytes);
  }
  std::string Read(const std::string& name) const {
    return ReadFile(*this / name);
  }
  bool Exists(const std::string& name) const {
    return testing::Exists(*this / name);
  }

 private:
  std::string path_;
};

}  // namespace platform::testing
