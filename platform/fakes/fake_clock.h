// A clock that starts at a fixed moment and moves only when the code waits.
#pragma once

#include "platform/clock.h"

namespace platform {

class FakeClock : public Clock {
 public:
  // 01-26-1993 10:30:00, a Tuesday.
  FakeClock();

  DateTime Now() override;
  // Each idle wait moves the clock on by `idleStepMs` (default 250 ms).
  void Idle() override;

  void Set(const DateTime& t);
  void Advance(int milliseconds);
  int idleCalls() const { return idleCalls_; }
  void set_idleStepMs(int ms) { idleStepMs_ = ms; }
  // Milliseconds the clock has moved since it was made or set.
  long long elapsedMs() const { return elapsedMs_; }

 private:
  DateTime base_;
  long long elapsedMs_ = 0;
  int idleStepMs_ = 250;
  int idleCalls_ = 0;
};

}  // namespace platform
