// Runs a built program in a directory with a chosen environment and
// collects what it wrote, for the black-box tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/fakes/temp_dir.h"

namespace blackbox {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not end by itself in time
  std::string out;
  std::string err;
};

// `program` is a name under the build's bin directory (VELT_BIN_DIR), or a
// path when it holds a "/" (a helper program under TestToolsDir()).
// The environment holds PATH, HOME and `env` only.
ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& dir,
                         const std::map<std::string, std::string>& env = {},
                         int timeoutSeconds = 60);

// RunProgram, sending `signal` to the program once, as soon as its standard
// output holds `marker`.
ProgramResult RunProgramSignalled(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::string& dir,
                                  const std::map<std::string, std::string>& env,
                                  const std::string& marker, int signal,
                                  int timeoutSeconds = 60);

std::string BinDir();
std::string TestToolsDir();

// The environment that preloads the fast clock of the test tools
// (fast_clock.cc) into the program: its pauses then pass in a moment.
// Merged into `env` (which wins).
std::map<std::string, std::string> WithFastClock(
    std::map<std::string, std::string> env = {});

using TempDir = platform::testing::TempDir;

}  // namespace blackbox
