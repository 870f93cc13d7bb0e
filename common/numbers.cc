/*
 * Turns numbers into text and text back into numbers, with rounding and saturation. ParseNumber
 * and TypedNumberText accept the same characters, one yielding the value and the other the text
 * itself, so a change to one scan needs the same change in the other.
 */
#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace common {

int64_t RoundHalfEven(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // The cut-off sits a little below 2^63, about 9.22e18, so that the cast below stays in range.
  if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
  double r = std::nearbyint(value);  // default rounding mode: half to even
  return static_cast<int64_t>(r);
}

std::string NumberText(double value) {
  char buf[64];
  double whole = std::trunc(value);
  // Whole values from 1e15 up take the %.7g branch, so 1e15 prints as " 1e+15".
  if (whole == value && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(whole));
  } else {
    std::snprintf(buf, sizeof buf, "%.7g", value);
  }
  std::string s = buf;
  if (value >= 0 || s == "0") s.insert(s.begin(), ' ');
  return s;
}

double ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    any = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any = true;
      ++i;
    }
  }
  if (!any) return 0;
  return negative ? -value : value;
}

std::string TypedNumberText(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  auto digits = [&] {
    size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  bool any = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    // digits() stands first so that it runs even when whole digits were found; otherwise "3.50"
    // would end at "3.".
    any = digits() || any;
  }
  if (!any) return NumberText(0);
  std::string typed(text.substr(start, i - start));
  if (typed[0] != '-') typed.insert(typed.begin(), ' ');
  return typed;
}

int64_t ParseInteger(std::string_view text) {
  return RoundHalfEven(ParseNumber(text));
}

int16_t ClampInt16(int64_t value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int16_t>(value);
}

}  // namespace common
