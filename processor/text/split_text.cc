#include "processor/text/split_text.h"

#include <array>
#include <cstdint>
#include <string>

#include "processor/core/colours.h"

namespace velt {

namespace {

constexpr char kEsc = '\x1B';
constexpr int kReplacedColumn = 77;
constexpr int kCutColumn = 79;

// The control characters every conference gets rid of, each with what
// replaces it; 0 for the bytes that stay.
constexpr std::array<char, 256> kControls = [] {
  std::array<char, 256> to{};
  to[0x0C] = kLineEnd;
  to[0x07] = ' ';
  to[0x10] = '>';
  to[0x1D] = '\xF6';
  to[0x11] = '<';
  to[0x13] = '!';
  return to;
}();

// Every replacement is one byte for one byte and none makes a new
// occurrence of any rule, so one pass per rule leaves none behind; the
// last rules, which touch distinct bytes, share one pass. Each replacement
// raises the same flag, so their order does not show.
void ReplaceControls(std::string& t, bool ansiAllowed, TextFlags& flags) {
  if (ansiAllowed) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (t[i + 1] == '[' && (t[i] == '`' || t[i] == '\xFA' || t[i] == '.')) {
        t[i] = kEsc;
        RaiseFlag(flags, {'$', kReplacedColumn, kBrightWhite + kBlink});
      }
    }
  } else {
    for (char& c : t) {
      if (c == kEsc) {
        c = '`';
        RaiseFlag(flags, {'$', kReplacedColumn, kLightCyan});
      }
    }
  }
  for (char& c : t) {
    if (char to = kControls[static_cast<uint8_t>(c)]; to != 0) {
      c = to;
      RaiseFlag(flags, {'$', kReplacedColumn, kLightCyan});
    }
  }
}

}  // namespace

TextFlags SplitText(std::string_view text, bool ansiAllowed,
                    MessageLines& lines) {
  TextFlags flags;
  lines.Clear();
  std::string t(text);
  ReplaceControls(t, ansiAllowed, flags);

  // From `lastText` on the text holds blanks only.
  size_t lastText = t.find_last_not_of(' ');
  size_t at = 0;
  int p = 1;
  while (at < t.size() && p <= kSplitLineLimit) {
    if (lastText == std::string::npos || at > lastText) break;
    size_t end = t.find(kLineEnd, at);
    if (end == std::string::npos) break;
    std::string& line = lines.line[p];
    line.assign(t, at, end - at);
    at = end + 1;
    if (line.size() > kMaxLineLength) {
      line.resize(kMaxLineLength);
      RaiseFlag(flags, {'#', kCutColumn, kLightRed});
    }
    ++p;
  }

  int n = p - 1;
  while (n > 0 && lines.line[n].empty()) --n;
  if (n == 0) {
    lines.line[1] = "???";
    n = 1;
  }
  lines.count = n;
  return flags;
}

}  // namespace velt
