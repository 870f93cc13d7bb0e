// A line of the older free-length pointer file: the pointer, ")", then
// three 9-character columns with the imported, exported and originated
// counts, as in "-2 )     -1      -1      -1 ".
#pragma once

#include <cstdint>
#include <string_view>

namespace velt {

// The line assumed for a conference the old file has no line for.
inline constexpr std::string_view kDefaultOldPointerLine =
    "-2 )     -1      -1      -1 ";

struct OldPointerLine {
  int64_t pointer = -2;
  int64_t imported = -1;
  int64_t exported = -1;
  int64_t originated = -1;
};

// Reads the four numbers; text that is not a number reads as 0.
OldPointerLine ParseOldPointerLine(std::string_view line);

}  // namespace velt
