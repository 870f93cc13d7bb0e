// Wall clock and the short idle wait that every polling loop uses.
#pragma once

#include <string>

namespace platform {

struct DateTime {
  int year = 1993, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int weekday = 5;  // 0 = Sunday ... 6 = Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;

  // The local date and time, read from the system clock through the C
  // library so that a time-faking tool can move it.
  virtual DateTime Now() = 0;

  // Waits a short moment (a few tens of milliseconds) inside a polling loop.
  // Loops that wait "until the seconds change" call this between looks at
  // the clock and the keyboard; the fake clock advances its time here.
  virtual void Idle() = 0;
};

// "MM-DD-YYYY"
std::string DateText(const DateTime& t);
// "MM-DD-YY"
std::string ShortDateText(const DateTime& t);
// "HH:MM:SS"
std::string TimeText(const DateTime& t);
// "HH:MM"
std::string ShortTimeText(const DateTime& t);
int SecondsSinceMidnight(const DateTime& t);

}  // namespace platform
