/*
 * Keeps a base moment and a count of elapsed milliseconds, and works out the date and time from
 * the two on demand, so asking for the time leaves the state as it was.
 */
#include "platform/fakes/fake_clock.h"

namespace platform {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

FakeClock::FakeClock() { base_ = DateTime{1993, 1, 26, 10, 30, 0, 2}; }

void FakeClock::Set(const DateTime& t) {
  base_ = t;
  elapsedMs_ = 0;
}

void FakeClock::Advance(int milliseconds) { elapsedMs_ += milliseconds; }

void FakeClock::Idle() {
  ++idleCalls_;
  Advance(idleStepMs_);
}

DateTime FakeClock::Now() {
  DateTime t = base_;
  // Parts of a second are dropped, so at 250 ms a step it takes four idle waits to show a change.
  // 14 hours after 10:30:00 gives 37800 + 50400 = 88200 seconds: one day and 00:30:00.
  long long secs =
      t.hour * 3600LL + t.minute * 60 + t.second + elapsedMs_ / 1000;
  long long days = secs / 86400;
  secs %= 86400;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  for (long long d = 0; d < days; ++d) {
    t.weekday = (t.weekday + 1) % 7;
    if (++t.day > DaysInMonth(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

}  // namespace platform
