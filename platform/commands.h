// Running a shell command and waiting for it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // Runs `shellCommand` with /bin/sh -c (redirections included), waits for
  // it to end and returns its exit status; -1 when it could not be started.
  // The project's own tool directory is appended to PATH for the command.
  virtual int Run(const std::string& shellCommand) = 0;
};

// Quotes `text` as one word for /bin/sh.
std::string ShellQuote(std::string_view text);

}  // namespace platform
