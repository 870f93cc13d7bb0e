// Message numbers as the files hold them (MBF reals) and as the pointers
// and the scans use them (whole 32-bit numbers).
#pragma once

#include <cstdint>
#include <limits>

#include "common/numbers.h"

namespace velt {

// `value` rounded to a whole number (halves to the even neighbour), held
// to the 32-bit range: a damaged record may hold any real at all.
inline int32_t WholeMessageNumber(double value) {
  int64_t n = common::RoundHalfEven(value);
  if (n > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

}  // namespace velt
