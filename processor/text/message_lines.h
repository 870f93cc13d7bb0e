// The line table a message's text is converted in: lines 1..count, each a
// text line without its line end. Line 0 never belongs to a message.
#pragma once

#include <array>
#include <string>

namespace velt {

// The split step fills at most this many lines...
inline constexpr int kSplitLineLimit = 149;
// ...and the tag-line step adds at most a tear line and a tag line, plus
// the one tear line the walk may insert.
inline constexpr int kMaxMessageLines = 152;
// Text lines longer than this are cut by the split step.
inline constexpr size_t kMaxLineLength = 79;

// The byte that ends every text line, in QWK packets and message bases.
inline constexpr char kLineEnd = '\xE3';

struct MessageLines {
  std::array<std::string, kMaxMessageLines + 1> line{};
  int count = 0;  // N

  // Empties every line; count 0. The steps keep every line past the count
  // empty, so only lines 0 to count need it.
  void Clear();
};

}  // namespace velt
