// Helpers for the platform tests: the temporary directory and whole-file
// helpers, and where the built programs and the sources are.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/fakes/temp_dir.h"

namespace platform::testing {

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

}  // namespace platform::testing
