#include "processor/text/message_lines.h"

#include <algorithm>

namespace velt {

void MessageLines::Clear() {
  // The lines past the count are empty already: the split step leaves
  // only empty lines after the last one it counts, and every step that
  // shortens the text empties the lines it gives up.
  int last = std::clamp(count, 0, kMaxMessageLines);
  for (int i = 0; i <= last; ++i) line[static_cast<size_t>(i)].clear();
  count = 0;
}

}  // namespace velt
