/*
 * Turns a DateTime into date and time text with zero-padded fields, and its time of day into
 * seconds since midnight.
 */
#include <cstdio>

#include "platform/clock.h"

namespace platform {

namespace {
// The remainder cuts a year to its last two digits, 1993 to 93, and 5 comes out as 05.
std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}
}  // namespace

std::string DateText(const DateTime& t) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d-%02d-%04d", t.month, t.day, t.year);
  return b;
}

std::string ShortDateText(const DateTime& t) {
  return Two(t.month) + "-" + Two(t.day) + "-" + Two(t.year);
}

std::string TimeText(const DateTime& t) {
  return Two(t.hour) + ":" + Two(t.minute) + ":" + Two(t.second);
}

std::string ShortTimeText(const DateTime& t) {
  return Two(t.hour) + ":" + Two(t.minute);
}

int SecondsSinceMidnight(const DateTime& t) {
  return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace platform
