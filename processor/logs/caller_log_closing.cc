/*
 * Works out the run's length in minutes and words the entries that end its part of the caller log.
 * Nothing is written here; the caller gets the texts in order, with their indentation flags.
 */
#include "processor/logs/caller_log_closing.h"

#include "common/numbers.h"

namespace velt {

namespace {
constexpr int kSecondsPerDay = 86400;
constexpr size_t kCallerLogTextWidth = 62;
}  // namespace

int MinutesUsed(double nowSeconds, double runStartTime) {
  double elapsed = nowSeconds - runStartTime;
  // From 86340 to 60 across midnight is -86280, corrected to 120 seconds, so 3 minutes are
  // reported. Only one midnight can be made up for.
  if (elapsed < 0) elapsed += kSecondsPerDay;
  int64_t seconds = common::RoundHalfEven(elapsed);
  return static_cast<int>(seconds / 60) + 1;
}

std::vector<CallerLogClosingEntry> CallerLogClosingEntries(
    int32_t runTotal, std::string_view cmdWord, int minutesUsed,
    const platform::DateTime& now, std::string_view exeName,
    std::string_view version) {
  return {
      {std::to_string(runTotal) + " messages " + std::string(cmdWord) + "ED",
       true},
      {"Minutes Used: " + std::to_string(minutesUsed), true},
      {platform::ShortDateText(now) + " (" + platform::ShortTimeText(now) +
           ") " + std::string(exeName) + " " + std::string(version) +
           " Off Normally",
       false},
      {std::string(kCallerLogTextWidth, '*'), false},
  };
}

}  // namespace velt
