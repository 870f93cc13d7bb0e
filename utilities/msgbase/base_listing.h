// The listing of a message base: the header record, the index, each
// message's header fields (and, on request, its text), and the check.
#pragma once

#include <string>
#include <vector>

#include "processor/stores/base_walk.h"

namespace utility {

struct BaseListingRequest {
  std::string baseName;   // as given on the command line
  std::string indexName;  // the index file's name
  bool indexFound = true;
  size_t indexBytes = 0;
  size_t indexInUse = 0;  // entries pointing at a record (2 or above)
  bool messages = true;   // list the messages (not only the check)
  bool text = false;      // with their text
};

// The whole listing, lines ending in "\n", UTF-8, ending with the
// findings (none: the base is whole).
std::string ListBase(const velt::BaseWalk& walk,
                     const std::vector<std::string>& findings,
                     const BaseListingRequest& request);

}  // namespace utility
