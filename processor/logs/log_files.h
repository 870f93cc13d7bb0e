// Where the operations logs are written. The run layer implements these
// over its shared files, so that every failure goes through the error
// trap; the tests keep the bytes in memory.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// Logs opened for each entry and closed after it.
class LogFiles {
 public:
  virtual ~LogFiles() = default;

  // Opens the file `dosName` shared (created when absent), adds `bytes` at
  // its end in one write, and closes it. A failure goes to the error trap;
  // this returns only when the bytes are written.
  virtual void Append(const std::string& dosName, std::string_view bytes) = 0;
};

// The all-message log, opened when its setting is read and kept open until
// the log step closes it.
class OpenLog {
 public:
  virtual ~OpenLog() = default;

  // Adds `bytes` at the end of the log in one write.
  virtual void Append(std::string_view bytes) = 0;
};

}  // namespace velt
