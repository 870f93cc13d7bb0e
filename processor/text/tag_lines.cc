#include "processor/text/tag_lines.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/text/scrambled_tag.h"

namespace velt {

namespace {

constexpr int kAddedColumn = 24;
constexpr int kPackedColumn = 78;
constexpr int kRemovedColumn = 79;
// T marked "[NT]" is cut or filled to this width first.
constexpr size_t kMarkedTagWidth = 67;

// Asked many times a line: most lines already differ in the first byte.
bool StartsWith(std::string_view s, std::string_view prefix) {
  if (prefix.empty()) return true;
  if (s.empty() || s[0] != prefix[0]) return false;
  return s.starts_with(prefix);
}

bool IsTagLine(std::string_view s) {
  return StartsWith(s, " \xFE ") || StartsWith(s, " * ");
}

bool IsTearLine(std::string_view s) { return StartsWith(s, "---"); }

// s from its 1-based position `from` on ("" past the end).
std::string From(const std::string& s, size_t from) {
  return from > s.size() ? std::string() : s.substr(from - 1);
}

// The line table's edits. The table has room for every line the steps
// make from a split text; on a table already full an insertion is left
// out rather than written past its end.
class Table {
 public:
  explicit Table(MessageLines& lines) : l_(lines) {
    l_.count = std::clamp(l_.count, 0, kMaxMessageLines);
  }
  int count() const { return l_.count; }
  std::string& operator[](int i) { return l_.line[i]; }

  void InsertAfter(int i, std::string text) {
    if (l_.count >= kMaxMessageLines) return;
    for (int k = l_.count; k > i; --k) l_.line[k + 1] = std::move(l_.line[k]);
    l_.line[i + 1] = std::move(text);
    ++l_.count;
  }
  void Remove(int i) {
    for (int k = i; k < l_.count; ++k) l_.line[k] = std::move(l_.line[k + 1]);
    l_.line[l_.count].clear();
    --l_.count;
  }
  // The number of the appended line (0 when the table was full); the
  // line past the count keeps its room, so nothing is allocated.
  int Append(std::string_view text) {
    if (l_.count >= kMaxMessageLines) return 0;
    l_.line[++l_.count].assign(text);
    return l_.count;
  }
  void Cut(int n) {
    for (int k = n + 1; k <= l_.count; ++k) l_.line[k].clear();
    l_.count = n;
  }

 private:
  MessageLines& l_;
};

struct WalkResult {
  bool tagSeen = false;
  int tearLine = 0;  // 0: none
};

WalkResult Walk(Table& t, char& tagMark, const TagOptions& o,
                TagCounters& counters, TextFlags& flags) {
  const bool fixZk = o.fixZkTags && o.scrambleKey.size() == kScrambleKeyLength;
  WalkResult w;
  bool tearSeen = false;
  int i = t.count();
  bool goingOn = i >= 1;
  while (goingOn) {
    goingOn = false;
    if (IsTearLine(t[i])) {
      tearSeen = w.tagSeen = true;
      w.tearLine = i;
    }
    if (IsTagLine(t[i])) {
      goingOn = w.tagSeen = true;
      if (fixZk && DecodeScrambledTag(t[i], o.scrambleKey, flags))
        ++counters.zkTagCount;
    }
    // A "PC" origin line wrapped before its "4." part: one line again.
    if (i > 3 && StartsWith(t[i - 1], "PC") && StartsWith(t[i], "4.")) {
      size_t k = t[i - 1].find('>');
      k = k == std::string::npos ? 0 : k + 1;
      t[i - 1] = t[i - 1].substr(0, k) + From(t[i], k + 1);
      t[i].clear();
      RaiseFlag(flags, {'%', kPackedColumn, kLightCyan});
      tagMark = '*';
      goingOn = true;
    }
    if (StartsWith(t[i], "NET") || StartsWith(t[i], "PCR")) {
      t[i] = " \xFE " + t[i];
      RaiseFlag(flags, {'%', kPackedColumn, kYellow});
      tagMark = '*';
      goingOn = w.tagSeen = true;
    }
    if (StartsWith(t[i], "-> Meg")) {
      t[i] = " \xFE " + From(t[i], 4);
      RaiseFlag(flags, {'%', kPackedColumn, kYellow});
      goingOn = w.tagSeen = true;
    }
    if (i >= 2 && StartsWith(t[i - 1], "-> Meg")) {
      t[i - 1] = " \xFE " + From(t[i - 1], 4);
      t[i].clear();
      RaiseFlag(flags, {'%', kPackedColumn, kYellow});
      goingOn = w.tagSeen = true;
    }
    // The first ordinary line above the tag lines: a tear line goes below
    // it, unless it is blank, which is dropped like an empty line.
    if (i < t.count() && !t[i].empty() && !tearSeen && !goingOn && w.tagSeen) {
      if (t[i].find_first_not_of(' ') != std::string::npos) {
        t.InsertAfter(i, "---");
        w.tearLine = i + 1;
      } else {
        t[i].clear();
        goingOn = true;
      }
    }
    if (t[i].empty()) {
      t.Remove(i);
      goingOn = true;
      RaiseFlag(flags, {'^', kRemovedColumn, kBrightWhite});
    }
    --i;
    if (tearSeen || i < 1) goingOn = false;
  }
  return w;
}

}  // namespace

char TagMarkFromByte(uint8_t byte) {
  return byte == 0x00 || byte == 0xFF ? ' ' : static_cast<char>(byte);
}

TextFlags ProcessTagLines(MessageLines& lines, char& tagMark,
                          const TagOptions& o, TagCounters& counters) {
  TextFlags flags;
  Table t(lines);
  WalkResult w = Walk(t, tagMark, o, counters, flags);

  if (!o.noTag && (tagMark == ' ' || o.forceTag)) {
    if (!w.tagSeen) w.tearLine = t.Append("---");
    t.Append(o.tagLine);
    RaiseFlag(flags, {'\xFE', kAddedColumn, kLightGreen});
    ++counters.origin;
  } else if (o.noTag && tagMark == ' ') {
    if (!w.tagSeen) w.tearLine = t.Append("---");
    t.Append(common::PadRight(o.tagLine, kMarkedTagWidth) + "[NT]" +
             std::string(o.versionBracket));
    ++counters.origin;
  }

  if (w.tearLine > 0 && t.count() - w.tearLine > 2) t.Cut(w.tearLine + 2);
  return flags;
}

}  // namespace velt
