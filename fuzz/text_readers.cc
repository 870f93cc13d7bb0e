// The text steps on any bytes: split, tag lines and pack, each checked
// against what must hold of its result whatever the text.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/readers.h"
#include "processor/text/message_lines.h"
#include "processor/text/pack_lines.h"
#include "processor/text/scrambled_tag.h"
#include "processor/text/split_text.h"
#include "processor/text/tag_lines.h"

namespace fuzz {

namespace {

using velt::MessageLines;

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

std::string_view Text(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Lines 1..count from text cut at each line feed, at most `most` of them.
void RawLines(std::string_view text, int most, MessageLines& lines) {
  lines.Clear();
  // The count is raised before it is used, so slot 0 stays free. Empty text still gives one empty
  // line, and "a\n" gives two, the second empty.
  while (lines.count < most) {
    size_t end = text.find('\n');
    // Without a line feed end is npos, and substr then takes all that remains.
    lines.line[++lines.count] = std::string(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void RequireTableShape(const MessageLines& lines, int most, size_t longest,
                       const char* step) {
  std::string s(step);
  Require(lines.count >= 1 && lines.count <= most,
          s + ": line count " + std::to_string(lines.count));
  for (int i = 1; i <= lines.count; ++i)
    Require(lines.line[i].size() <= longest,
            s + ": line " + std::to_string(i) + " is " +
                std::to_string(lines.line[i].size()) + " long");
  // Slots after the count must be empty, so that text left over from a longer table is noticed.
  for (size_t i = lines.count + 1; i < lines.line.size(); ++i)
    Require(lines.line[i].empty(), s + ": a line past the count holds text");
}

// A key of bytes below 128, as a real one would be for text to decode.
std::string FuzzKey() {
  std::string key;
  // The remainder is 0 to 126, so the bytes run from 1 to 127 and none is NUL. The first ones are
  // 1, 38, 75 and 112, and the fifth wraps round to 22.
  for (size_t k = 0; k < velt::kScrambleKeyLength; ++k)
    key += static_cast<char>(1 + (k * 37) % 127);
  return key;
}

}  // namespace

void SplitStep(Bytes bytes) {
  bool ansi = !bytes.empty() && (bytes[0] & 1);
  // Empty input has no switch byte to skip, and subspan(1) would be undefined on it, so it is
  // passed on as empty text.
  std::string_view text = Text(bytes.empty() ? bytes : bytes.subspan(1));
  MessageLines lines;
  velt::TextFlags flags = velt::SplitText(text, ansi, lines);
  RequireTableShape(lines, velt::kSplitLineLimit, velt::kMaxLineLength,
                    "split");
  // RequireTableShape has just shown the count to be at least 1, so this looks at a real line even
  // for empty text.
  Require(!lines.line[lines.count].empty(), "split: the last line is empty");
  for (int i = 1; i <= lines.count; ++i) {
    std::string_view l = lines.line[i];
    Require(l.find(velt::kLineEnd) == std::string::npos,
            "split: a line holds a line end");
    if (!ansi)
      Require(l.find('\x1B') == std::string::npos,
              "split: an ESC is left without ANSI permission");
    for (char c : {'\x07', '\x0C', '\x10', '\x11', '\x13', '\x1D'})
      Require(l.find(c) == std::string::npos,
              "split: a control character is left");
  }
  for (const velt::TextFlag& f : flags)
    Require(f.column == 77 || f.column == 79, "split: a flag off its columns");
}

void TagStep(Bytes bytes) {
  uint8_t switches = bytes.size() > 0 ? bytes[0] : 0;
  char mark = bytes.size() > 1 ? velt::TagMarkFromByte(bytes[1]) : ' ';
  std::string_view rest = Text(bytes.size() > 2 ? bytes.subspan(2) : Bytes());
  size_t end = rest.find(velt::kLineEnd);
  // A missing line end gives npos, the largest size_t, so the minimum is then the width limit.
  // With 100 bytes before the line end, the tag keeps 79 and the message still starts after the
  // line end.
  std::string tag(rest.substr(0, std::min(end, velt::kMaxLineLength)));
  rest =
      end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

  // Normally the table the split step leaves; with bit 3 any lines at all,
  // up to a full table.
  bool raw = switches & 8;
  MessageLines lines;
  if (raw)
    RawLines(rest, velt::kMaxMessageLines, lines);
  else
    velt::SplitText(rest, switches & 16, lines);

  const std::string key = FuzzKey();
  velt::TagOptions options{.tagLine = tag,
                           .versionBracket = "[V109U]",
                           .forceTag = (switches & 2) != 0,
                           .noTag = (switches & 1) != 0,
                           .fixZkTags = (switches & 4) != 0,
                           .scrambleKey = key};
  const char markBefore = mark;
  // The counters start at different values above zero, so a step that resets or swaps them is
  // caught below.
  velt::TagCounters counters{.origin = 10, .zkTagCount = 20};
  velt::TextFlags flags = velt::ProcessTagLines(lines, mark, options, counters);

  if (raw) {
    // Raw lines may have any length, so their widths cannot be bounded and the count alone is
    // checked. It may be 0 here, unlike after the split step.
    Require(lines.count >= 0 && lines.count <= velt::kMaxMessageLines,
            "tag lines: line count " + std::to_string(lines.count));
  } else {
    // Split lines of 79 grow by a tag prefix at most; T is 79, the marked
    // T 78.
    RequireTableShape(lines, velt::kMaxMessageLines, velt::kMaxLineLength + 3,
                      "tag lines");
  }
  Require(mark == markBefore || mark == '*', "tag lines: the mark changed");
  Require(counters.origin == 10 || counters.origin == 11,
          "tag lines: the origin counter moved by more than one");
  // At most one ZK line can be counted for each line of a full table.
  Require(counters.zkTagCount >= 20 &&
              counters.zkTagCount <= 20 + velt::kMaxMessageLines,
          "tag lines: the ZK count went wrong");
  Require((switches & 4) || counters.zkTagCount == 20,
          "tag lines: a ZK line was decoded without FIXZK");
  for (const velt::TextFlag& f : flags)
    Require(f.column >= 24 && f.column <= 79, "tag lines: a flag off the line");
}

void PackStep(Bytes bytes) {
  // The remainder gives 0 to 150 blocks, while the array below has 151, so at least one block
  // always lies past the room and shows a write beyond it.
  size_t room = bytes.empty() ? 150 : bytes[0] % 151;
  // The byte is read as signed: 0xFF gives -2, 0x7F gives 254 and 0x80 gives -256, so counts on
  // both sides of the table are tried.
  int count = bytes.size() > 1 ? static_cast<int8_t>(bytes[1]) * 2 : 0;
  MessageLines lines;
  RawLines(Text(bytes.size() > 2 ? bytes.subspan(2) : Bytes()),
           velt::kMaxMessageLines, lines);
  lines.count = count;  // any count at all, also past the table
  // The copy is taken after the count is overwritten, so the comparison covers the count the step
  // was given.
  const MessageLines before = lines;

  std::array<std::string, 151> blocks;
  blocks.fill("untouched");
  int n = velt::PackLines(lines, std::span(blocks).first(room));

  Require(lines.count == before.count && lines.line == before.line,
          "pack: the line table changed");
  Require(n >= 0 && static_cast<size_t>(n) <= room, "pack: too many blocks");
  // With no room the count must be 0 by the check above; with any room even a message without text
  // takes a block.
  Require(room == 0 || n >= 1, "pack: no block");
  for (size_t b = 0; b < blocks.size(); ++b) {
    if (b < static_cast<size_t>(n))
      Require(blocks[b].size() == velt::kTextBlockSize,
              "pack: a block not 128 long");
    else
      Require(blocks[b] == "untouched", "pack: a block past the count");
  }

  // The blocks hold lines 1..N (trailing empty ones left out) each ended
  // by 0xE3, blank-filled, as far as they reach.
  int last = std::clamp(before.count, 0, velt::kMaxMessageLines);
  while (last > 1 && before.line[last].empty()) --last;
  std::string text;
  for (int i = 1; i <= last; ++i) {
    text += before.line[i];
    text += velt::kLineEnd;
  }
  std::string packed;
  for (int b = 0; b < n; ++b) packed += blocks[b];
  // The text is cut to the room the blocks give, or filled with blanks up to it. 130 bytes in two
  // blocks need 126 blanks; in one block the first 128 bytes are compared.
  std::string expected = text.substr(0, std::min(text.size(), packed.size()));
  expected.resize(packed.size(), ' ');
  Require(packed == expected, "pack: the blocks do not hold the lines");
  // Cut text is acceptable only when all the room was used; with a block to spare the whole text
  // must be there.
  if (static_cast<size_t>(n) < room)
    Require(packed.size() >= text.size(), "pack: text left out with room");
}

}  // namespace fuzz
