// Shell commands run with /bin/sh -c and waited for.
#pragma once

#include <string>

#include "platform/commands.h"

namespace platform {

class RealCommandRunner : public CommandRunner {
 public:
  // `toolsDirectory` (the project's own tool scripts, PKZIP and PKUNZIP) is
  // appended to PATH for every command; empty adds nothing.
  explicit RealCommandRunner(std::string toolsDirectory)
      : toolsDirectory_(std::move(toolsDirectory)) {}

  using CommandRunner::Run;
  // Exit status of the command's shell text; 128 + n when signal n ended
  // it; -1 when it could not be started.
  int Run(const Command& command) override;

  const std::string& toolsDirectory() const { return toolsDirectory_; }

 private:
  std::string toolsDirectory_;
};

// The tools directory of an installed or built program: "../tools" beside
// the directory of the running executable (/proc/self/exe), so build/bin/velt
// uses build/tools. Empty when the executable cannot be found.
std::string DefaultToolsDirectory();

}  // namespace platform
