/*
 * Reads variables from the process environment and writes text straight to file descriptors, with
 * both streams calling their hook before they go through WriteAll.
 */
#include "platform/real_environment.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

std::optional<std::string> RealEnvironment::Get(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  // An unset variable gives nullopt, one set to nothing an empty string.
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // One write may take only part of the data; the loop sends the rest.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void RealStreams::Out(std::string_view text) {
  if (beforeWrite_) beforeWrite_();
  WriteAll(outFd_, text);
}

void RealStreams::Err(std::string_view text) {
  if (beforeWrite_) beforeWrite_();
  WriteAll(errFd_, text);
}

}  // namespace platform
