#include "processor/text/pack_lines.h"

#include <algorithm>

namespace velt {

int PackLines(const MessageLines& lines, std::span<std::string> blocks) {
  int n = std::clamp(lines.count, 0, kMaxMessageLines);
  while (n > 1 && lines.line[n].empty()) --n;

  size_t length = 0;
  for (int i = 1; i <= n; ++i) length += lines.line[i].size() + 1;
  std::string text;
  text.reserve(length);
  for (int i = 1; i <= n; ++i) {
    text += lines.line[i];
    text += kLineEnd;
  }

  size_t needed =
      std::max<size_t>(1, (text.size() + kTextBlockSize - 1) / kTextBlockSize);
  size_t filled = std::min(needed, blocks.size());
  for (size_t b = 0; b < filled; ++b) {
    size_t at = b * kTextBlockSize;
    // Assigned in place, so a block keeps the room it had.
    if (at < text.size())
      blocks[b].assign(text, at, kTextBlockSize);
    else
      blocks[b].clear();
    blocks[b].resize(kTextBlockSize, ' ');
  }
  return static_cast<int>(filled);
}

}  // namespace velt
