// The name lists of the host configuration: name changes, trash cans and
// the users whose mail stays private.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velt {

// A fixed-length name list (entries 1..N used) with its fill counter: once
// full, every further entry overwrites the last slot.
template <size_t N>
struct NameList {
  std::array<std::string, N + 1> names{};  // each 25 wide once set
  int16_t count = 0;
  // The slot the next entry goes to (1..N).
  int16_t NextSlot() {
    if (count < static_cast<int16_t>(N)) ++count;
    return count;
  }
};

struct NameLists {
  NameList<50> nameFrom;  // count is nameChangeCount
  NameList<50> nameTo;    // filled alongside nameFrom (same index)
  NameList<25> tcanNames;
  NameList<15> privateUsers;
  NameList<10> toCanNames;
  NameList<10> fromCanNames;
};

}  // namespace velt
