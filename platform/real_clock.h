// The system clock, read through the C library (time, localtime_r) so that
// a time-faking tool moves it; the idle wait sleeps 20 ms (nanosleep).
#pragma once

#include <functional>

#include "platform/clock.h"

namespace platform {

class RealClock : public Clock {
 public:
  DateTime Now() override;
  void Idle() override;

  // Called before every idle wait (the real host drains the screen).
  void BeforeIdle(std::function<void()> hook) { beforeIdle_ = std::move(hook); }

 private:
  std::function<void()> beforeIdle_;
};

}  // namespace platform
