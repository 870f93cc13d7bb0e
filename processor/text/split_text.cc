#include "processor/text/split_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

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
void ReplaceControls(char* t, size_t size, bool ansiAllowed, TextFlags& flags) {
  if (ansiAllowed) {
    for (size_t i = 0; i + 1 < size; ++i) {
      if (t[i + 1] == '[' && (t[i] == '`' || t[i] == '\xFA' || t[i] == '.')) {
        t[i] = kEsc;
        RaiseFlag(flags, {'$', kReplacedColumn, kBrightWhite + kBlink});
      }
    }
  }
  const std::array<char, 256>& table =
      ansiAllowed ? kControls : kControlsAndEsc;
  for (size_t i = 0; i < size; ++i) {
    if (char to = table[static_cast<uint8_t>(t[i])]; to != 0) {
      t[i] = to;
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

void SplitText(std::string_view text, bool ansiAllowed, MessageLines& lines,
               TextFlags& flags) {
  // The blank filling of the last record is no part of the message, and
  // holds nothing to replace: only the text before it is taken.
  size_t textEnd = common::BlankTailStart(text);
  char* t = lines.line.Start(text.substr(0, textEnd));
  // Most texts hold nothing to replace: they are split where they lie.
  if (MayHaveControls(std::string_view(t, textEnd), ansiAllowed)) {
    ReplaceControls(t, textEnd, ansiAllowed, flags);
    // A control byte may have become a blank at the text's end.
    textEnd = common::BlankTailStart(std::string_view(t, textEnd));
  }

  // Each line is the piece of the text up to its line end; what follows
  // the last line end is left out.
  size_t at = 0;
  int p = 1;
  int n = 0;  // the last line that is not empty
  while (at < textEnd && p <= kSplitLineLimit) {
    const void* found = std::memchr(t + at, kLineEnd, textEnd - at);
    if (found == nullptr) break;
    size_t end = static_cast<size_t>(static_cast<const char*>(found) - t);
    size_t size = end - at;
    if (size > kMaxLineLength) {
      size = kMaxLineLength;
      RaiseFlag(flags, {'#', kCutColumn, kLightRed});
    }
    lines.line.Place(static_cast<size_t>(p), at, size);
    if (size != 0) n = p;
    at = end + 1;
    ++p;
  }
  // Trailing empty lines are not counted (their texts are empty).
  if (n == 0) {
    lines.line.Set(1, "???");
    n = 1;
  }
  lines.count = n;
}

TextFlags SplitText(std::string_view text, bool ansiAllowed,
                    MessageLines& lines) {
  TextFlags flags;
  SplitText(text, ansiAllowed, lines, flags);
  return flags;
}

}  // namespace velt
