// The configuration keyword nearest to a key velt does not know, for the
// sysop who mistyped one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utility {

// The number of single-character insertions, deletions and changes that
// turn `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b);

// The keyword of velt's keyword table at the smallest edit distance from
// the upper-cased `key` (the first in table order on a tie).
std::string NearestKeyword(std::string_view key);

}  // namespace utility
