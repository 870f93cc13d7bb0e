// Helpers for the platform tests: a temporary directory, whole-file reads and
// writes, and where the built programs and the sources are.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velt-platform-XXXXXX")
            .string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const {
    return path_ + "/" + name;
  }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << data;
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

inline std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// build/bin, from VELT_BIN_DIR when it is set.
inline std::string BinDir() {
  return EnvOr("VELT_BIN_DIR", VELT_DEFAULT_BIN_DIR);
}
// build/test-tools, where the helper programs (lockholder) are.
inline std::string TestToolsDir() { return VELT_TEST_TOOLS_DIR; }
inline std::string SourceDir() {
  return EnvOr("VELT_SOURCE_DIR", VELT_DEFAULT_SOURCE_DIR);
}

// Changes the current directory for one scope.
class ChangeDir {
 public:
  explicit ChangeDir(const std::string& dir)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ChangeDir() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

}  // namespace platform::testing
