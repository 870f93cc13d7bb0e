#include "processor/text/message_lines.h"

namespace velt {

void MessageLines::Clear() {
  for (std::string& l : line)
    if (!l.empty()) l.clear();
  count = 0;
}

}  // namespace velt
