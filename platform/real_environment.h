// The process environment (getenv) and the standard streams.
#pragma once

#include <functional>

#include "platform/environment.h"

namespace platform {

class RealEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
};

// Standard output and standard error, written with write(2) at once (no
// buffering), so their order with each other and with the screen's output
// is kept. The bytes are written as given.
class RealStreams : public Streams {
 public:
  RealStreams(int outFd = 1, int errFd = 2) : outFd_(outFd), errFd_(errFd) {}
  void Out(std::string_view text) override;
  void Err(std::string_view text) override;

  // Called before every write (the real host drains the screen, which
  // writes to the same terminal).
  void BeforeWrite(std::function<void()> hook) {
    beforeWrite_ = std::move(hook);
  }

 private:
  int outFd_, errFd_;
  std::function<void()> beforeWrite_;
};

// Writes all of `data` to `fd`, retrying after interruptions; false when the
// descriptor refuses it.
bool WriteAll(int fd, std::string_view data);

}  // namespace platform
