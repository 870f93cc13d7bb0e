// The system clock, read through the C library (time, localtime_r) so that
// a time-faking tool moves it; the idle wait sleeps 20 ms (nanosleep).
#pragma once

#include "platform/clock.h"

namespace platform {

class RealClock : public Clock {
 public:
  DateTime Now() override;
  void Idle() override;
};

}  // namespace platform
