// The conference maps between this board's (local) conference numbers and
// the host's, as the CONVERT lines of the host configuration set them.
#pragma once

#include <cstdint>
#include <vector>

namespace velt {

struct ConferenceMaps {
  // Index 0..confCount: the host conference of each local one (-1 when not
  // networked), its tag line and its switches (CF_ flags).
  std::vector<int16_t> confMap;
  std::vector<int16_t> confTagIdx;
  std::vector<int16_t> confFlags;
  // Host conference -> local conference, and the saved copies of both maps
  // that the run sequence restores from.
  std::vector<int16_t> hostMap;
  std::vector<int16_t> confMapSaved;
  std::vector<int16_t> hostMapSaved;
  int16_t maxLocal = 0;
  int16_t maxHost = 0;

  // Whether local conference n is networked.
  bool Networked(int n) const {
    return n >= 0 && n < static_cast<int>(confMap.size()) && confMap[n] >= 0;
  }
};

}  // namespace velt
