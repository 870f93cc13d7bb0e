// The message-number range of a message base, read from its header record.
#pragma once

#include <cstdint>
#include <string>

namespace velt {

struct Core;

enum class BaseRangeEnd { kHighest = 0, kLowest = 1 };

// The highest or lowest message number of the base at `path`, or -2 when
// the base is missing, empty or too short to hold its header record (shown
// and logged as "MessageBase Missing: " + path).
int32_t ReadBaseRange(Core& core, const std::string& path, BaseRangeEnd which);

// Both ends at once (one open of the base): {highest, lowest}.
struct BaseRange {
  int32_t highest = -2;
  int32_t lowest = -2;
};
BaseRange ReadBaseRanges(Core& core, const std::string& path);

}  // namespace velt
