/*
 * Holds the system clock to the C library's own reading, and the idle wait to a steady clock, with
 * slack for the time the test itself takes.
 */
#include "platform/real_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

namespace platform {
namespace {

TEST(RealClock, NowIsTheLocalTime) {
  RealClock clock;
  time_t before = time(nullptr);
  DateTime t = clock.Now();
  struct tm tm {};
  localtime_r(&before, &tm);
  EXPECT_EQ(t.year, tm.tm_year + 1900);
  EXPECT_EQ(t.month, tm.tm_mon + 1);
  EXPECT_EQ(t.weekday, tm.tm_wday);
  int seconds = SecondsSinceMidnight(t);
  int expected = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  // The second may change between the two readings, so one more is accepted; the modulo lets 86399
  // (23:59:59) be followed by 0.
  EXPECT_TRUE(seconds == expected || seconds == (expected + 1) % 86400)
      << seconds << " vs " << expected;
}

TEST(RealClock, IdleIsAShortWait) {
  RealClock clock;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) clock.Idle();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start)
                .count();
  EXPECT_GE(ms, 90);
  EXPECT_LT(ms, 2000);
}

}  // namespace
}  // namespace platform
