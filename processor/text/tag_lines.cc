#include "processor/text/tag_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// The beginnings the walk asks a line about, found from one look at its
// first byte: most lines begin with none of them.
constexpr unsigned kTear = 1;      // "---"
constexpr unsigned kTag = 2;       // " \xFE " or " * "
constexpr unsigned kPc = 4;        // "PC"
constexpr unsigned kNet = 8;       // "NET" or "PCR"
constexpr unsigned kMeg = 16;      // "-> Meg"
constexpr unsigned kFourDot = 32;  // "4."

constexpr std::string_view kMegPrefix = "-> Meg";

// The first bytes of the beginnings: a line starting with any other is
// told at once, without the call to the look at the rest.
constexpr std::array<bool, 256> kFirstBytes = [] {
  std::array<bool, 256> first{};
  for (char c : {' ', '-', 'P', 'N', '4'})
    first[static_cast<uint8_t>(c)] = true;
  return first;
}();

unsigned PrefixesAfterFirst(std::string_view s) {
  switch (s[0]) {
    case ' ':
      return s.starts_with(" \xFE ") || s.starts_with(" * ") ? kTag : 0;
    case '-':
      return s.starts_with("---")        ? kTear
             : s.starts_with(kMegPrefix) ? kMeg
                                         : 0;
    case 'P':
      if (s[1] != 'C') return 0;
      return s.size() > 2 && s[2] == 'R' ? kPc | kNet : kPc;
    case 'N':
      return s.starts_with("NET") ? kNet : 0;
    case '4':
      return s[1] == '.' ? kFourDot : 0;
    default:
      return 0;
  }
}

inline unsigned Prefixes(std::string_view s) {
  if (s.size() < 2 || !kFirstBytes[static_cast<uint8_t>(s[0])]) return 0;
  return PrefixesAfterFirst(s);
}

// s from its 1-based position `from` on ("" past the end).
std::string_view From(std::string_view s, size_t from) {
  return from > s.size() ? std::string_view() : s.substr(from - 1);
}

constexpr std::string_view kTagPrefix = " \xFE ";

struct WalkResult {
  bool tagSeen = false;
  int tearLine = 0;  // 0: none
};

// TagWalkStopsAtOnce for the table's last two lines.
bool WalkStopsAtOnce(const MessageLines& t) {
  if (t.count < 1) return true;
  return TagWalkStopsAtOnce(t.line[static_cast<size_t>(t.count)],
                            t.count < 2
                                ? std::string_view()
                                : t.line[static_cast<size_t>(t.count - 1)]);
}

// Whether scrambled tag lines are repaired.
bool FixesZkTags(const TagOptions& o) {
  return o.fixZkTags && o.scrambleKey.size() == kScrambleKeyLength;
}

// Whether the message ends in a tear line and one tag line below it, as
// most that come from a host do, which the walk passes over without a
// change when no scrambled tag line is repaired: it sees the tag line and
// stops at the tear line, unless a "-> Meg" line above that takes its
// place.
bool EndsInTearAndTagLine(const MessageLines& t, const TagOptions& o) {
  if (t.count < 2 || FixesZkTags(o)) return false;
  const size_t n = static_cast<size_t>(t.count);
  return Prefixes(t.line[n]) == kTag && Prefixes(t.line[n - 1]) == kTear &&
         (n < 3 || !t.line[n - 2].starts_with(kMegPrefix));
}

WalkResult Walk(MessageLines& t, char& tagMark, const TagOptions& o,
                TagCounters& counters, TextFlags& flags) {
  const bool fixZk = FixesZkTags(o);
  LineTexts& line = t.line;
  auto at = [&](int k) { return std::as_const(line)[static_cast<size_t>(k)]; };
  WalkResult w;
  bool tearSeen = false;
  int i = t.count;
  bool goingOn = i >= 1;
  while (goingOn) {
    goingOn = false;
    const size_t li = static_cast<size_t>(i);
    unsigned here = Prefixes(at(i));
    if (here & kTear) {
      tearSeen = w.tagSeen = true;
      w.tearLine = i;
    }
    if (here & kTag) {
      goingOn = w.tagSeen = true;
      // The decoding leaves the line's first six bytes as they are.
      if (size_t r = fixZk ? ScrambledPartStart(at(i), flags) : 0; r != 0) {
        std::string decoded(at(i));
        DecodeScrambledPart(decoded, r, o.scrambleKey, flags);
        line.Set(li, decoded);
        ++counters.zkTagCount;
      }
    }
    unsigned above = i >= 2 ? Prefixes(at(i - 1)) : 0;
    // A "PC" origin line wrapped before its "4." part: one line again.
    if (i > 3 && (above & kPc) && (here & kFourDot)) {
      std::string_view pc = at(i - 1);
      size_t k = pc.find('>');
      k = k == std::string_view::npos ? 0 : k + 1;
      line.Set(li - 1, pc.substr(0, k), From(at(i), k + 1));
      line.Empty(li);
      here = 0;
      above = kPc;
      RaiseFlag(flags, {'%', kPackedColumn, kLightCyan});
      tagMark = '*';
      goingOn = true;
    }
    if (here & kNet) {
      line.Set(li, kTagPrefix, at(i));
      here = kTag;
      RaiseFlag(flags, {'%', kPackedColumn, kYellow});
      tagMark = '*';
      goingOn = w.tagSeen = true;
    }
    if (here & kMeg) {
      line.Set(li, kTagPrefix, From(at(i), 4));
      here = kTag;
      RaiseFlag(flags, {'%', kPackedColumn, kYellow});
      goingOn = w.tagSeen = true;
    }
    if (above & kMeg) {
      line.Set(li - 1, kTagPrefix, From(at(i - 1), 4));
      line.Empty(li);
      RaiseFlag(flags, {'%', kPackedColumn, kYellow});
      goingOn = w.tagSeen = true;
    }
    // The first ordinary line above the tag lines: a tear line goes below
    // it, unless it is blank, which is dropped like an empty line.
    if (i < t.count && !at(i).empty() && !tearSeen && !goingOn && w.tagSeen) {
      if (at(i).find_first_not_of(' ') != std::string_view::npos) {
        t.InsertAfter(i, "---");
        w.tearLine = i + 1;
      } else {
        line.Empty(li);
        goingOn = true;
      }
    }
    if (at(i).empty()) {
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

const TextFlag kTagAddedFlag{'\xFE', kAddedColumn, kLightGreen};

bool TagWalkStopsAtOnce(std::string_view last, std::string_view above) {
  // The other beginnings of the line above count only with a "4." line
  // below it.
  return !last.empty() && Prefixes(last) == 0 && !above.starts_with(kMegPrefix);
}

char TagMarkFromByte(uint8_t byte) {
  return byte == 0x00 || byte == 0xFF ? ' ' : static_cast<char>(byte);
}

void ProcessTagLines(MessageLines& lines, char& tagMark, const TagOptions& o,
                     TagCounters& counters, TextFlags& flags) {
  MessageLines& t = lines;
  t.count = std::clamp(t.count, 0, kMaxMessageLines);
  // The walk is not started for the two endings most messages have.
  WalkResult w = WalkStopsAtOnce(t) ? WalkResult{}
                 : EndsInTearAndTagLine(t, o)
                     ? WalkResult{true, t.count - 1}
                     : Walk(t, tagMark, o, counters, flags);

  const TagAdd add = TagToAdd(o, tagMark);
  if (add == TagAdd::kTag) {
    if (!w.tagSeen) w.tearLine = t.Append("---");
    t.Append(o.tagLine);
    RaiseFlag(flags, kTagAddedFlag);
    ++counters.origin;
  } else if (add == TagAdd::kMarkedTag) {
    if (!w.tagSeen) w.tearLine = t.Append("---");
    t.Append(common::PadRight(o.tagLine, kMarkedTagWidth) + "[NT]" +
             std::string(o.versionBracket));
    ++counters.origin;
  }

  if (w.tearLine > 0 && t.count - w.tearLine > 2) t.Cut(w.tearLine + 2);
}

TextFlags ProcessTagLines(MessageLines& lines, char& tagMark,
                          const TagOptions& o, TagCounters& counters) {
  TextFlags flags;
  ProcessTagLines(lines, tagMark, o, counters, flags);
  return flags;
}

}  // namespace velt
