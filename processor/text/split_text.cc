#include "processor/text/split_text.h"

#include <algorithm>
#include <array>
#include <bit>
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
// The bytes the split looks at in one step.
constexpr size_t kScanSlack = 32;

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

// Cuts the lines out of the text in the table's buffer as their line ends
// are found, in order: at most kSplitLineLimit of them, each of at most
// kMaxLineLength characters.
class LineCutter {
 public:
  explicit LineCutter(MessageLines& lines) : lines_(lines) {}

  void LineEndAt(size_t end) {
    if (p_ > kSplitLineLimit) return;
    size_t size = end - at_;
    if (size > kMaxLineLength) {
      size = kMaxLineLength;
      cut_ = true;
    }
    // Up to the first cut line, each line is followed by its line end.
    if (!cut_) plain_ = p_;
    lines_.line.Place(static_cast<size_t>(p_), at_, size);
    if (size != 0) last_ = p_;
    at_ = end + 1;
    ++p_;
  }
  bool Full() const { return p_ > kSplitLineLimit; }

  // The flag for a cut line; the count, trailing empty lines not counted
  // and a text without any line given "???".
  void Finish(TextFlags& flags) {
    if (cut_) RaiseFlag(flags, {'#', kCutColumn, kLightRed});
    lines_.line.MarkPlain(static_cast<size_t>(std::min(plain_, last_)));
    if (last_ == 0) {
      lines_.line.Set(1, "???");
      last_ = 1;
    }
    lines_.count = last_;
  }

 private:
  MessageLines& lines_;
  size_t at_ = 0;  // where the line being read begins
  int p_ = 1;      // its number
  int last_ = 0;   // the last line that is not empty
  int plain_ = 0;  // the lines before the first cut one
  bool cut_ = false;
};

// The split of a text holding nothing to replace, which most do: one pass
// over it, 32 bytes at a time, finds its line ends and sees that. A rule
// of ReplaceControls only ever replaces a byte below 0x20, and with ANSI
// permission one followed by "[". False, with nothing counted, for a text
// that may have something to replace. `t` has kScanSlack bytes of room
// behind textEnd, which are read but left out.
bool SplitPlain(const char* t, size_t textEnd, bool ansiAllowed,
                MessageLines& lines, TextFlags& flags) {
  const char other = ansiAllowed ? '[' : '\0';
  LineCutter cutter(lines);
  // Looked at once at the end: a text that has any is split anew.
  uint32_t others = 0;
  for (size_t i = 0; i < textEnd; i += kScanSlack) {
    common::MarkScan scan = common::ScanThirtyTwo(t + i, kLineEnd, other);
    if (size_t rest = textEnd - i; rest < kScanSlack) {
      uint32_t in = (uint32_t{1} << rest) - 1;
      scan.marks &= in;
      scan.others &= in;
    }
    others |= scan.others;
    for (uint32_t m = scan.marks; m != 0; m &= m - 1)
      cutter.LineEndAt(i + static_cast<size_t>(std::countr_zero(m)));
  }
  if (others != 0) return false;
  cutter.Finish(flags);
  return true;
}

}  // namespace

void SplitText(std::string_view text, bool ansiAllowed, MessageLines& lines,
               TextFlags& flags) {
  // The blank filling of the last record is no part of the message, and
  // holds nothing to replace: only the text before it is taken.
  std::string_view kept = text.substr(0, common::BlankTailStart(text));
  char* t = lines.line.Start(kept, kScanSlack);
  if (SplitPlain(t, kept.size(), ansiAllowed, lines, flags)) return;

  // Replaced where the text lies in the table, and split there.
  t = lines.line.Start(kept);
  ReplaceControls(t, kept.size(), ansiAllowed, flags);
  // A control byte may have become a blank at the text's end.
  size_t textEnd = common::BlankTailStart(std::string_view(t, kept.size()));
  LineCutter cutter(lines);
  for (size_t at = 0; at < textEnd && !cutter.Full();) {
    const void* found = std::memchr(t + at, kLineEnd, textEnd - at);
    if (found == nullptr) break;
    size_t end = static_cast<size_t>(static_cast<const char*>(found) - t);
    cutter.LineEndAt(end);
    at = end + 1;
  }
  cutter.Finish(flags);
}

TextFlags SplitText(std::string_view text, bool ansiAllowed,
                    MessageLines& lines) {
  TextFlags flags;
  SplitText(text, ansiAllowed, lines, flags);
  return flags;
}

}  // namespace velt
