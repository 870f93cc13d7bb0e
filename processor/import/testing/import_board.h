// The small board the import's tests store into.
#pragma once

#include <string>
#include <vector>

#include "processor/pointers/testing/small_board.h"

namespace velt::testing {

// Conferences 0 (messages 1-10), 2 (1-40) and 3 (none yet) are exchanged
// with host conferences 1, 7 and 3; 4 takes the network news.
inline const std::vector<BoardConf> kImportBoard = {
    {"Main Board", 10, 1, true}, {"Local Chat", 30, 5, false},
    {"Echo Talk", 40, 1, true},  {"Net Admin", 0, 0, true},
    {"Net News", 0, 0, false},
};

// The host's tag line 0 as the configuration finishes HOST_TAG= The Hub.
inline const std::string kHostTag = " \xFE Velt 1.09U: The Hub";

inline constexpr size_t kRecordSize = 128;

}  // namespace velt::testing
