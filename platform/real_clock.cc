#include "platform/real_clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

DateTime RealClock::Now() {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  t.weekday = tm.tm_wday;
  return t;
}

void RealClock::Idle() {
  if (beforeIdle_) beforeIdle_();
  struct timespec ts {
    0, 20 * 1000 * 1000
  };
  nanosleep(&ts, nullptr);  // an interrupted sleep is just a shorter wait
}

}  // namespace platform
