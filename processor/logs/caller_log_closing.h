// The entries that close this run's part of the board's caller log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace velt {

struct CallerLogClosingEntry {
  std::string text;
  bool indented;  // written after six blanks; otherwise full width
};

// Whole minutes from runStartTime to `nowSeconds` (both seconds since
// midnight; a run across midnight counts on into the next day), plus 1.
int MinutesUsed(double nowSeconds, double runStartTime);

// The four entries in order: the message count ("42 messages EXPORTED"),
// the minutes used, the sign-off line and a line of 62 "*".
std::vector<CallerLogClosingEntry> CallerLogClosingEntries(
    int32_t runTotal, std::string_view cmdWord, int minutesUsed,
    const platform::DateTime& now, std::string_view exeName,
    std::string_view version);

}  // namespace velt
