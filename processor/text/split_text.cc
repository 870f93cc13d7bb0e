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

// The end of a split that set lines 1.. of the table: the flag for a cut
// line, the lines before the first cut one and the last that is not empty
// marked plain, the count (trailing empty lines not counted) and a text
// without any line given "???".
void FinishSplit(MessageLines& lines, TextFlags& flags, bool cut, size_t plain,
                 size_t last) {
  if (cut) RaiseFlag(flags, {'#', kCutColumn, kLightRed});
  lines.line.MarkPlain(std::min(plain, last));
  if (last == 0) {
    lines.line.Set(1, "???");
    last = 1;
  }
  lines.count = static_cast<int>(last);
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

  void Finish(TextFlags& flags) {
    FinishSplit(lines_, flags, cut_, static_cast<size_t>(plain_),
                static_cast<size_t>(last_));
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
// copies it into the table 64 bytes at a time, finds its line ends and sees
// that. A rule of ReplaceControls only ever replaces a byte below 0x20, and
// with ANSI permission one followed by "[". False for a text that may have
// something to replace, the table then to be filled anew. The blank
// filling of the last record is copied and looked at too: it holds no line
// end and nothing to replace, and looking for where it starts would cost
// more than the few steps over it.
template <bool kAnsi>
bool SplitPlain(std::string_view text, MessageLines& lines, TextFlags& flags) {
  using Scan = common::MarkCopyScan<kAnsi>;
  const size_t size = text.size();
  LineTexts& table = lines.line;
  char* out =
      table.StartRoom((size + Scan::kStep - 1) / Scan::kStep * Scan::kStep);
  LineTexts::Piece* pieces = table.Pieces();
  Scan scan(kLineEnd, '[');
  size_t at = 0;     // where the line being read begins
  size_t p = 1;      // its number
  size_t plain = 0;  // the lines before the first cut one, once one is
  bool cut = false;
  auto lineEnds = [&](size_t from, uint64_t marks) {
    // A step holds at most 64 line ends: only near the limit does each
    // line need a look for it, which the one test for a cut then takes.
    const size_t cutFrom =
        p + Scan::kStep > kSplitLineLimit + 1 ? 0 : kMaxLineLength + 1;
    for (; marks != 0; marks &= marks - 1) {
      size_t end = from + static_cast<unsigned>(std::countr_zero(marks));
      size_t length = end - at;
      if (length >= cutFrom) [[unlikely]] {
        if (p > kSplitLineLimit) continue;
        if (length > kMaxLineLength) {
          length = kMaxLineLength;
          if (!cut) plain = p - 1;
          cut = true;
        }
      }
      pieces[p] = {static_cast<uint32_t>(at), static_cast<uint32_t>(length)};
      at = end + 1;
      ++p;
    }
  };
  size_t i = 0;
  for (; i + Scan::kStep <= size; i += Scan::kStep)
    lineEnds(i, scan.Step(text.data() + i, out + i));
  if (i < size) {
    // The last bytes through a copy filled with blanks, which are neither.
    char tail[Scan::kStep];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, text.data() + i, size - i);
    lineEnds(i, scan.Step(tail, out + i));
  }
  if (scan.SawOthers()) {
    // The lines it set are left to be emptied with the others.
    table.Placed(p - 1, 0);
    return false;
  }

  size_t last = p - 1;
  while (last > 0 && pieces[last].size == 0) --last;
  // Past the last line end nothing belongs to a line: lines given a new
  // text are written from there on.
  table.Placed(p - 1, at);
  FinishSplit(lines, flags, cut, cut ? plain : p - 1, last);
  return true;
}

}  // namespace

void SplitText(std::string_view text, bool ansiAllowed, MessageLines& lines,
               TextFlags& flags) {
  // A text that is a piece of the table itself goes the long way, where it
  // is copied out first.
  if (!lines.line.Holds(text)) {
    if (ansiAllowed ? SplitPlain<true>(text, lines, flags)
                    : SplitPlain<false>(text, lines, flags))
      return;
  }
  // The blank filling of the last record is no part of the message, and
  // holds nothing to replace: only the text before it is taken.
  std::string_view kept = text.substr(0, common::BlankTailStart(text));

  // Replaced where the text lies in the table, and split there.
  char* t = lines.line.Start(kept);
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
