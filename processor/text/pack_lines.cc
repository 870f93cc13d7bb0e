#include "processor/text/pack_lines.h"

#include <algorithm>
#include <string_view>

namespace velt {

int PackLines(const MessageLines& lines, std::span<std::string> blocks) {
  int n = std::clamp(lines.count, 0, kMaxMessageLines);
  while (n > 1 && lines.line[n].empty()) --n;

  // The lines and their line ends go straight into the blocks, each
  // assigned in place so that a block keeps the room it had.
  if (blocks.empty()) return 0;
  size_t b = 0;
  blocks[0].clear();
  auto put = [&](std::string_view piece) {
    while (!piece.empty()) {
      if (blocks[b].size() == kTextBlockSize) {
        if (b + 1 == blocks.size()) return;  // the rest is cut
        blocks[++b].clear();
      }
      size_t take = std::min(piece.size(), kTextBlockSize - blocks[b].size());
      blocks[b].append(piece.substr(0, take));
      piece.remove_prefix(take);
    }
  };
  for (int i = 1; i <= n; ++i) {
    const std::string& line = lines.line[i];
    std::string& block = blocks[b];
    if (block.size() + line.size() < kTextBlockSize) {
      // The usual case: the line and its end fit the block.
      block.append(line);
      block.push_back(kLineEnd);
    } else {
      put(line);
      put(std::string_view(&kLineEnd, 1));
    }
  }
  size_t filled = b + 1;
  blocks[b].resize(kTextBlockSize, ' ');
  return static_cast<int>(filled);
}

}  // namespace velt
