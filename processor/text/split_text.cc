#include "processor/text/split_text.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_words.h"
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

// The same without ANSI permission, where ESC is put out of action too.
constexpr std::array<char, 256> kControlsAndEsc = [] {
  std::array<char, 256> to = kControls;
  to[static_cast<uint8_t>(kEsc)] = '`';
  return to;
}();

// Every replacement is one byte for one byte and none makes a new
// occurrence of any rule, so one pass per rule leaves none behind; the
// rules that touch single bytes share one pass. Those replacements all
// raise the same flag, so their order does not show.
void ReplaceControls(std::string& t, bool ansiAllowed, TextFlags& flags) {
  if (ansiAllowed) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (t[i + 1] == '[' && (t[i] == '`' || t[i] == '\xFA' || t[i] == '.')) {
        t[i] = kEsc;
        RaiseFlag(flags, {'$', kReplacedColumn, kBrightWhite + kBlink});
      }
    }
  }
  const std::array<char, 256>& table =
      ansiAllowed ? kControls : kControlsAndEsc;
  for (char& c : t) {
    if (char to = table[static_cast<uint8_t>(c)]; to != 0) {
      c = to;
      RaiseFlag(flags, {'$', kReplacedColumn, kLightCyan});
    }
  }
}

// Whether a rule of ReplaceControls may find something to replace: every
// byte those rules replace is below 0x20, and with ANSI permission a "["
// may follow one of the bytes that become ESC. Most texts hold neither.
bool MayHaveControls(std::string_view t, bool ansiAllowed) {
  if (common::HasControlByte(t)) return true;
  return ansiAllowed && t.find('[') != std::string_view::npos;
}

}  // namespace

TextFlags SplitText(std::string_view text, bool ansiAllowed,
                    MessageLines& lines) {
  TextFlags flags;
  lines.Clear();
  // Most texts hold nothing to replace: they are split where they lie.
  // The blank filling of the last record holds nothing to replace, so
  // only the text before it is searched.
  std::string replaced;
  std::string_view t = text;
  size_t textEnd = common::BlankTailStart(t);
  if (MayHaveControls(t.substr(0, textEnd), ansiAllowed)) {
    replaced.assign(text);
    ReplaceControls(replaced, ansiAllowed, flags);
    t = replaced;
    // A control byte may have become a blank at the text's end.
    textEnd = common::BlankTailStart(t);
  }

  size_t at = 0;
  int p = 1;
  while (at < textEnd && p <= kSplitLineLimit) {
    size_t end = t.find(kLineEnd, at);
    if (end == std::string::npos) break;
    std::string& line = lines.line[p];
    line.assign(t.substr(at, end - at));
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
