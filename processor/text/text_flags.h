// The one-character flags the text steps raise for the current display
// line of the message area. The steps hand them back as data, in the order
// raised; ShowTextFlags (flag_display.h) draws them.
#pragma once

#include <vector>

namespace velt {

struct TextFlag {
  char mark;
  int column;
  int colour;  // 16 and up blink

  bool operator==(const TextFlag&) const = default;
};

using TextFlags = std::vector<TextFlag>;

// Adds a flag, unless it repeats the last one (drawing it again would
// change nothing on the screen). The growing of the vector, which a kept
// one seldom needs, is out of line, which keeps this part small.
void AddFlagGrowing(TextFlags& flags, TextFlag flag);
inline void RaiseFlag(TextFlags& flags, TextFlag flag) {
  if (!flags.empty() && flags.back() == flag) return;
  if (flags.size() == flags.capacity()) return AddFlagGrowing(flags, flag);
  flags.push_back(flag);
}

}  // namespace velt
