// The three text steps run one after the other, as export and import run
// them, on a table of texts; each result is compared with the bytes the
// packed blocks must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "processor/text/message_lines.h"
#include "processor/text/pack_lines.h"
#include "processor/text/plain_message.h"
#include "processor/text/split_text.h"
#include "processor/text/tag_lines.h"

namespace velt {
namespace {

// 23 bytes, so the noTag case has to fill it with 44 blanks to reach 67. It begins with the tag
// prefix itself, but the walk is over before T is appended.
const std::string kT = " \xFE Velt 1.09U: MY BOARD";
constexpr std::string_view kV = "[V109U]";
// As a std::string it makes "Hello" + kE a joined text; with a plain char the same expression
// would only move a pointer.
const std::string kE = "\xE3";

// The blocks a message of these lines must pack into: every line ended by
// 0xE3, the last 128-byte block filled with blanks.
std::string Packed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + kE;
  // Rounds up: 128 bytes give one block, 129 give two. No lines at all still give one block,
  // wholly blank, while a single empty line gives a block that begins with its line end.
  size_t blocks = text.empty() ? 1 : (text.size() + 127) / 128;
  text.resize(blocks * 128, ' ');
  return text;
}

std::string Joined(std::span<const std::string> blocks) {
  // Takes each string at whatever length it has, so a block of the wrong size shows up as a
  // difference from Packed just as a wrong byte does.
  std::string s;
  for (const std::string& b : blocks) s += b;
  return s;
}

// One message with its settings, then what the steps must make of it. The blank default mark makes
// TagToAdd ask for T, so a case that leaves it must list T among its lines and set origin to 1,
// unless the walk turns the mark into "*" first.
struct Chain {
  const char* name = "";
  std::string text{};
  bool ansi = false;
  char mark = ' ';
  bool noTag = false;
  bool forceTag = false;
  std::vector<std::string> lines{};  // the message as packed
  TextFlags flags{};                 // split's, then the tag step's
  // Differs from mark only where the walk rewrites a "NET" or "PCR" line or joins a "PC" line. A
  // "-> Meg" line leaves the mark alone, which is why T still follows it in an unmarked message.
  char markAfter = ' ';
  int origin = 0;  // messages that received T
};

// Columns and colours are written as numbers here, so a changed constant in the steps makes the
// comparison fail.
constexpr TextFlag kStrip{'$', 77, 11};
// 31 is bright white, 15, plus 16 for blinking.
constexpr TextFlag kAnsi{'$', 77, 31};
constexpr TextFlag kCut{'#', 79, 12};
constexpr TextFlag kRemoved{'^', 79, 15};
constexpr TextFlag kAdded{'\xFE', 24, 10};
constexpr TextFlag kJoined{'%', 78, 11};
constexpr TextFlag kPrefixed{'%', 78, 14};

// Flags are listed in the order raised, and a run of equal ones appears once because RaiseFlag
// skips a repeat: the control character case replaces six bytes and still expects a single kStrip.
// The named fields of a case must keep the order in which Chain declares them, or it does not
// compile.
std::vector<Chain> Cases() {
  // Whole, it is 21 characters over the limit; its first 79 make the longest line that stays
  // uncut.
  const std::string a100(100, 'A');
  return {
      {.name = "trailing blanks after the last line",
       .text = "Hello" + kE + "World" + kE + std::string(30, ' '),
       .mark = '*',
       .lines = {"Hello", "World"},
       .markAfter = '*'},
      {.name = "no line end at all",
       .text = "Hello World",
       .mark = '*',
       .lines = {"???"},
       .markAfter = '*'},
      {.name = "no line end, untagged",
       .text = "",
       .lines = {"???", "---", kT},
       .flags = {kAdded},
       .origin = 1},
      {.name = "text after the last line end is dropped",
       .text = "kept" + kE + "dropped",
       .mark = '*',
       .lines = {"kept"},
       .markAfter = '*'},
      {.name = "ESC without ANSI",
       .text = "a\x1B[1mb" + kE,
       .mark = '*',
       .lines = {"a`[1mb"},
       .flags = {kStrip},
       .markAfter = '*'},
      {.name = "ANSI introducers with ANSI",
       .text = "a`[1m b\xFA[0m c.[2J \x1B[K d`x" + kE,
       .ansi = true,
       .mark = '*',
       .lines = {"a\x1B[1m b\x1B[0m c\x1B[2J \x1B[K d`x"},
       .flags = {kAnsi},
       .markAfter = '*'},
      {.name = "control characters",
       .text = "x\x07y\x10\x11\x13\x1D\tz\x0Cnext" + kE,
       .mark = '*',
       .lines = {"x y><!\xF6\tz", "next"},
       .flags = {kStrip},
       .markAfter = '*'},
      {.name = "a line of 100 characters",
       .text = a100 + kE + "short" + kE,
       .mark = '*',
       .lines = {a100.substr(0, 79), "short"},
       .flags = {kCut},
       .markAfter = '*'},
      {.name = "a line of exactly 79 characters is not cut",
       .text = a100.substr(0, 79) + kE,
       .mark = '*',
       .lines = {a100.substr(0, 79)},
       .markAfter = '*'},
      {.name = "greeting, empty line, tag line, tagged",
       .text = "Hi there" + kE + kE + " * Other board" + kE,
       .mark = '*',
       .lines = {"Hi there", "---", " * Other board"},
       .flags = {kRemoved},
       .markAfter = '*'},
      {.name = "blank line above the tag lines",
       .text = "Hi" + kE + "   " + kE + " \xFE Other" + kE,
       .mark = '*',
       .lines = {"Hi", "---", " \xFE Other"},
       .flags = {kRemoved},
       .markAfter = '*'},
      {.name = "one line, untagged",
       .text = "Just one line" + kE,
       .lines = {"Just one line", "---", kT},
       .flags = {kAdded},
       .origin = 1},
      {.name = "only a tag line, untagged",
       .text = " * Some board" + kE,
       .lines = {" * Some board", kT},
       .flags = {kAdded},
       .origin = 1},
      {.name = "tear line and two tag lines: T cut off again",
       .text = "---" + kE + " * First" + kE + " \xFE Second" + kE,
       .lines = {"---", " * First", " \xFE Second"},
       .flags = {kAdded},
       .origin = 1},
      {.name = "text, tear line and one tag line: T still fits",
       .text = "Hi" + kE + "---" + kE + " * First" + kE,
       .lines = {"Hi", "---", " * First", kT},
       .flags = {kAdded},
       .origin = 1},
      {.name = "forceTag on a tagged message",
       .text = "Hi" + kE,
       .mark = '*',
       .forceTag = true,
       .lines = {"Hi", "---", kT},
       .flags = {kAdded},
       .markAfter = '*',
       .origin = 1},
      {.name = "noTag: T filled to 67 and marked",
       .text = "Hi" + kE,
       .noTag = true,
       .lines = {"Hi", "---",
                 kT + std::string(67 - kT.size(), ' ') + "[NT][V109U]"},
       .origin = 1},
      {.name = "noTag on a tagged message adds nothing",
       .text = "Hi" + kE,
       .mark = '*',
       .noTag = true,
       .lines = {"Hi"},
       .markAfter = '*'},
      {.name = "NET line becomes a tag line",
       .text = "Hi" + kE + "NET: Some Net 1:2/3" + kE,
       .lines = {"Hi", "---", " \xFE NET: Some Net 1:2/3"},
       .flags = {kPrefixed},
       .markAfter = '*'},
      {.name = "PCR line becomes a tag line",
       .text = "Hi" + kE + " * Board" + kE + "PCRelay:BOARD" + kE,
       .mark = '*',
       .lines = {"Hi", "---", " * Board", " \xFE PCRelay:BOARD"},
       .flags = {kPrefixed},
       .markAfter = '*'},
      {.name = "PC line joined with its 4. line",
       .text = "Hi" + kE + "one" + kE + "two" + kE + "PCRelay:BOARD -> #12" +
               kE + "4.10 12345678901ABCDEF" + kE,
       .lines = {"Hi", "one", "two", "---", " \xFE PCRelay:BOARD ->ABCDEF"},
       .flags = {kJoined, kRemoved, kPrefixed},
       .markAfter = '*'},
      {.name = "PC line without > takes the 4. line whole",
       .text = "Hi" + kE + "one" + kE + "PCB" + kE + "4.x" + kE,
       .mark = '*',
       .lines = {"Hi", "one", "4.x"},
       .flags = {kJoined, kRemoved},
       .markAfter = '*'},
      {.name = "4. line too high up is not joined",
       .text = "PCB>" + kE + "4.x" + kE,
       .mark = '*',
       .lines = {"PCB>", "4.x"},
       .markAfter = '*'},
      {.name = "-> Meg line becomes a tag line",
       .text = "Hi" + kE + "-> MegaMail 2.10" + kE,
       .lines = {"Hi", "---", " \xFE MegaMail 2.10", kT},
       .flags = {kPrefixed, kAdded},
       .origin = 1},
      {.name = "the line below a -> Meg line goes",
       .text = "Hi" + kE + "-> MegaMail 2.10" + kE + "  wrapped" + kE,
       .lines = {"Hi", "---", " \xFE MegaMail 2.10", kT},
       .flags = {kPrefixed, kRemoved, kAdded},
       .origin = 1},
      {.name = "an ordinary last line below a PC line is left alone",
       .text = "Hi" + kE + "one" + kE + "PCB>" + kE + "x" + kE,
       .lines = {"Hi", "one", "PCB>", "x", "---", kT},
       .flags = {kAdded},
       .origin = 1},
      {.name = "a one-character line below a -> Meg line goes too",
       .text = "Hi" + kE + "-> MegaMail" + kE + "x" + kE,
       .mark = '*',
       .lines = {"Hi", "---", " \xFE MegaMail"},
       .flags = {kPrefixed, kRemoved},
       .markAfter = '*'},
      {.name = "a host message: tear line and its tag line",
       .text = "Hi" + kE + "---" + kE + " \xFE Host board" + kE,
       .mark = '*',
       .lines = {"Hi", "---", " \xFE Host board"},
       .markAfter = '*'},
      {.name = "a -> Meg line above the tear line takes its place",
       .text = "Hi" + kE + "-> MegaMail" + kE + "---" + kE + " * Board" + kE,
       .mark = '*',
       .lines = {"Hi", " \xFE MegaMail", " * Board"},
       .flags = {kPrefixed, kRemoved},
       .markAfter = '*'},
      {.name = "tear line and tag line only, untagged",
       .text = "---" + kE + " * Board" + kE,
       .lines = {"---", " * Board", kT},
       .flags = {kAdded},
       .origin = 1},
      {.name = "100 bytes with their line ends fill one block",
       .text = std::string(49, 'a') + kE + std::string(49, 'b') + kE,
       .mark = '*',
       .lines = {std::string(49, 'a'), std::string(49, 'b')},
       .markAfter = '*'},
      {.name = "tag lines above ordinary text are left alone",
       .text = " * Quoted" + kE + "Reply text" + kE,
       .lines = {" * Quoted", "Reply text", "---", kT},
       .flags = {kAdded},
       .origin = 1},
  };
}

TEST(TextSteps, SplitTagAndPackGiveTheExpectedBlocks) {
  for (const Chain& c : Cases()) {
    // A new table for every case, so nothing carries over from the one before.
    MessageLines lines;
    TextFlags flags = SplitText(c.text, c.ansi, lines);
    char mark = c.mark;
    // Neither fixZkTags nor a key is set, so the repair of scrambled tag lines is off and
    // zkTagCount has to stay at 2.
    TagOptions options{.tagLine = kT,
                       .versionBracket = kV,
                       .forceTag = c.forceTag,
                       .noTag = c.noTag};
    // Starting above zero shows that the step adds to the counters and does not set them.
    TagCounters counters{.origin = 5, .zkTagCount = 2};
    TextFlags tagFlags = ProcessTagLines(lines, mark, options, counters);
    // Each step returned its own vector, so equal flags would collapse within a step but not
    // across the join made here.
    flags.insert(flags.end(), tagFlags.begin(), tagFlags.end());
    // Room enough for what the split can leave: 149 lines of 79 characters with their line ends
    // are 11920 bytes, or 94 blocks.
    std::array<std::string, 150> blocks;
    int n = PackLines(lines, blocks);

    // Only the n blocks reported are joined, so a wrong count fails here too. EXPECT lets the
    // remaining cases run, and the name tells which one failed.
    EXPECT_EQ(Joined(std::span(blocks).first(n)), Packed(c.lines)) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
    EXPECT_EQ(mark, c.markAfter) << c.name;
    EXPECT_EQ(counters.origin, 5 + c.origin) << c.name;
    EXPECT_EQ(counters.zkTagCount, 2) << c.name;
  }
}

TEST(TextSteps, HundredBytesPackIntoOneBlockEndingInTwentyEightBlanks) {
  MessageLines lines;
  lines.line[1] = std::string(49, 'a');
  lines.line[2] = std::string(49, 'b');
  // Filling the lines by hand does not need the split, but count must be set as well, since
  // PackLines goes by it.
  lines.count = 2;
  std::array<std::string, 150> blocks;
  ASSERT_EQ(PackLines(lines, blocks), 1);
  EXPECT_EQ(blocks[0], std::string(49, 'a') + kE + std::string(49, 'b') + kE +
                           std::string(28, ' '));
}

TEST(TextSteps, ThreeHundredCharactersInThreeLinesNeedThreeBlocks) {
  MessageLines lines;
  // Each line has its own digit, so swapped or repeated lines would show. At 100 characters they
  // are longer than the split would leave them: packing itself cuts nothing.
  for (int i = 1; i <= 3; ++i) lines.line[i] = std::string(100, '0' + i);
  lines.count = 3;
  std::array<std::string, 150> blocks;
  // 3 times 101 bytes are 303, which is more than two blocks (256) and less than three (384).
  ASSERT_EQ(PackLines(lines, blocks), 3);
  std::string all = Joined(std::span(blocks).first(3));
  EXPECT_EQ(all.substr(0, 303), std::string(100, '1') + kE +
                                    std::string(100, '2') + kE +
                                    std::string(100, '3') + kE);
  // The third block starts at byte 256, so the text ends 47 bytes into it and 81 blanks follow.
  EXPECT_EQ(blocks[2].substr(47), std::string(81, ' '));
}

TEST(TextSteps, PackLeavesOutTrailingEmptyLinesButKeepsLineOne) {
  MessageLines lines;
  lines.line[1] = "x";
  lines.count = 4;  // lines 2-4 empty
  std::array<std::string, 150> blocks;
  ASSERT_EQ(PackLines(lines, blocks), 1);
  EXPECT_EQ(blocks[0], Packed({"x"}));
  EXPECT_EQ(lines.count, 4);  // the table is left for the caller

  // count is still 4 and now every line in it is empty. Line one is kept all the same, so its line
  // end is packed.
  lines.line[1].clear();
  ASSERT_EQ(PackLines(lines, blocks), 1);
  EXPECT_EQ(blocks[0], Packed({""}));

  // With no line counted there is not even a line end, yet one block of blanks is still written.
  lines.count = 0;
  ASSERT_EQ(PackLines(lines, blocks), 1);
  EXPECT_EQ(blocks[0], std::string(128, ' '));
}

TEST(TextSteps, PackNeverWritesPastTheBlocksGiven) {
  MessageLines lines;
  for (int i = 1; i <= 10; ++i) lines.line[i] = std::string(79, 'x');
  lines.count = 10;  // 800 bytes: 7 blocks
  std::array<std::string, 3> three;
  // The result is the number of blocks written, not the 7 the message would need. The 384 bytes
  // hold four whole lines of 80 bytes and 64 bytes of the fifth.
  EXPECT_EQ(PackLines(lines, three), 3);
  EXPECT_EQ(Joined(three),
            Packed(std::vector<std::string>(10, std::string(79, 'x')))
                .substr(0, 384));
  // Without room for a block the result is 0, unlike an empty message, which takes one.
  EXPECT_EQ(PackLines(lines, std::span<std::string>()), 0);
}

TEST(TextSteps, PackReusesBlocksAndFillsOneExactly) {
  // The import packs every message into the same blocks: what a longer
  // message left in them never shows in the next one.
  std::array<std::string, 150> blocks;
  MessageLines lines;
  for (int i = 1; i <= 6; ++i) lines.line[i] = std::string(79, 'x');
  lines.count = 6;
  // 6 times 80 bytes are 480, so the fourth block is in use and holds old text when the next
  // message is packed.
  ASSERT_EQ(PackLines(lines, blocks), 4);
  // 127 bytes and the line end fill the block: no empty block after it.
  lines.Clear();
  lines.line[1] = std::string(127, 'y');
  lines.count = 1;
  ASSERT_EQ(PackLines(lines, blocks), 1);
  EXPECT_EQ(blocks[0], std::string(127, 'y') + kE);
  // A line that runs over a block's end goes on in the next.
  lines.line[1] = std::string(130, 'z');
  // 130 characters and the line end are 131 bytes: 128 in the first block, then "zz", the line end
  // and 125 blanks in the second.
  ASSERT_EQ(PackLines(lines, blocks), 2);
  EXPECT_EQ(blocks[0], std::string(128, 'z'));
  EXPECT_EQ(blocks[1], "zz" + kE + std::string(125, ' '));
}

TEST(TextSteps, SplitKeepsAtMost149LinesWithoutTrailingEmptyOnes) {
  std::string text;
  // Every line carries its number, so the last one kept shows that it is the end of the text that
  // was dropped, not the beginning.
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + kE;
  MessageLines lines;
  SplitText(text, false, lines);
  EXPECT_EQ(lines.count, 149);
  EXPECT_EQ(lines.line[149], "line 149");
  EXPECT_EQ(lines.line[150], "");

  // Empty lines inside count, a line of blanks too; empty ones after the
  // last do not.
  SplitText("a" + kE + kE + "b" + kE + kE + kE + "   " + kE + kE + kE, false,
            lines);
  EXPECT_EQ(lines.count, 6);
  EXPECT_EQ(lines.line[2], "");
  EXPECT_EQ(lines.line[6], "   ");

  SplitText(kE + kE + "  ", false, lines);
  EXPECT_EQ(lines.count, 1);
  EXPECT_EQ(lines.line[1], "???");
  EXPECT_EQ(lines.line[2], "");
}

TEST(TextSteps, SplitEmptiesTheLinesOfTheMessageBefore) {
  MessageLines lines;
  SplitText("one" + kE + "two" + kE + "three" + kE, false, lines);
  SplitText("only" + kE, false, lines);
  EXPECT_EQ(lines.count, 1);
  EXPECT_EQ(lines.line[2], "");
  EXPECT_EQ(lines.line[3], "");
}

TEST(TextSteps, TagLineMarkFromTheHeaderByte) {
  EXPECT_EQ(TagMarkFromByte(0x00), ' ');
  EXPECT_EQ(TagMarkFromByte(0xFF), ' ');
  EXPECT_EQ(TagMarkFromByte(' '), ' ');
  EXPECT_EQ(TagMarkFromByte('*'), '*');
  EXPECT_EQ(TagMarkFromByte('@'), '@');
}

// The tag line has 93 characters, so its " * " and 64 of the 90 letters remain before "[NT]" and
// the bracket.
TEST(TextSteps, NoTagCutsALongTagLineTo67) {
  const std::string longT = " * " + std::string(90, 'L');
  MessageLines lines;
  SplitText("Hi" + kE, false, lines);
  char mark = ' ';
  TagCounters counters;
  // The options are a temporary that only holds views; longT and kV outlive the call.
  ProcessTagLines(lines, mark,
                  {.tagLine = longT, .versionBracket = kV, .noTag = true},
                  counters);
  ASSERT_EQ(lines.count, 3);
  EXPECT_EQ(lines.line[3], longT.substr(0, 67) + "[NT][V109U]");
}

// The lines of a table as texts, read one at a time.
std::vector<std::string> Texts(const MessageLines& lines) {
  std::vector<std::string> texts;
  // Lines are numbered from 1 up to and including count.
  for (int i = 1; i <= lines.count; ++i)
    texts.emplace_back(lines.line[static_cast<size_t>(i)]);
  return texts;
}

// The split by its rules, a line at a time and without any shortcut, for
// texts holding nothing to replace.
std::vector<std::string> PlainSplit(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  // A text of blanks only has no last character to find and becomes empty. Line ends are not
  // blanks, so trailing empty lines survive this and are taken off further down.
  text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  std::vector<std::string> lines;
  // The limit counts empty lines too, as they are only dropped from the end once the loop is done.
  for (size_t at = 0; lines.size() < 149;) {
    size_t lineEnd = text.find('\xE3', at);
    // Text behind the last line end belongs to no line and is left out.
    if (lineEnd == std::string_view::npos) break;
    // Of a longer line only the first 79 characters are taken; the next one still starts behind
    // the line end, so the rest does not turn into a line of its own.
    lines.emplace_back(text.substr(at, std::min<size_t>(lineEnd - at, 79)));
    at = lineEnd + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Keeps to the rule that a split message has at least one line.
  if (lines.empty()) lines.push_back("???");
  return lines;
}

// Texts whose line ends, cuts and last bytes fall at every place around
// the 32 bytes the split looks at in one step.
std::vector<std::string> PlainTexts() {
  std::vector<std::string> texts = {
      "",
      " ",
      std::string(300, ' '),
      kE,
      kE + kE + "   ",
      std::string(127, 'x') + kE,  // ends exactly at a block's end
      std::string(127, 'x') + kE + std::string(128, ' '),
  };
  for (size_t first = 0; first <= 70; ++first) {
    // 79, 80 and 81 lie on both sides of the cut: the first is kept whole, the others lose one and
    // two characters.
    for (size_t second : {0, 1, 15, 31, 32, 33, 79, 80, 81}) {
      std::string t = std::string(first, 'a') + kE + std::string(second, 'b');
      texts.push_back(t);
      texts.push_back(t + kE);
      // Zero to 39 blanks behind the last line end, which must change neither the lines nor the
      // flags.
      texts.push_back(t + kE + std::string(first % 40, ' '));
    }
  }
  std::string many;
  for (int i = 1; i <= 160; ++i)
    many += std::string(static_cast<size_t>(i % 90), 'm') + kE;
  texts.push_back(many);
  // Empty lines running past the limit, and lines near it.
  std::string empty;
  for (int i = 1; i <= 300; ++i) empty += kE;
  texts.push_back(empty);
  texts.push_back("a" + empty + "b" + kE);
  for (size_t n : {140, 148, 149, 150, 151}) {
    std::string near;
    for (size_t i = 1; i <= n; ++i) near += "n" + kE;
    texts.push_back(near + empty);
    texts.push_back(near + "last" + kE + "x");
  }
  return texts;
}

TEST(TextSteps, SplitOfPlainTextsKeepsToTheRulesLineByLine) {
  MessageLines lines;
  // Leaves a cut line and a second line in the table. The same table then serves every text below,
  // so each split also has to clear away the one before.
  SplitText(std::string(500, 'z') + kE + "other" + kE, false, lines);
  for (const std::string& text : PlainTexts()) {
    // None of these texts holds a control byte or a "[", so both settings must give the same lines
    // and flags.
    for (bool ansi : {false, true}) {
      TextFlags flags = SplitText(text, ansi, lines);
      std::vector<std::string> expected = PlainSplit(text);
      ASSERT_EQ(Texts(lines), expected) << text.size() << " bytes";
      // Worked out apart from PlainSplit: a line counts as cut only if it has a line end and is
      // among the first 149. A long rest without a line end raises nothing.
      bool cut = false;
      for (size_t at = 0, n = 0; n < 149; ++n) {
        size_t end = text.find('\xE3', at);
        if (end == std::string::npos) break;
        cut = cut || end - at > 79;
        at = end + 1;
      }
      EXPECT_EQ(flags, cut ? TextFlags{kCut} : TextFlags{}) << text.size();
      // Past count the table must be empty up to its last line, not just the line after the text.
      for (size_t i = lines.count + 1; i < LineTexts::size(); ++i)
        ASSERT_EQ(lines.line[i], "") << i;
    }
  }
}

TEST(TextSteps, SplitReplacesWhereverTheBytesToReplaceFall) {
  // Each text once with nothing to replace and once with a byte to
  // replace put at each place: the lines are those of the text with the
  // replacement made first.
  const std::string base = std::string(40, 'a') + kE + std::string(90, 'b') +
                           kE + kE + "c`d" + kE + std::string(20, 'e');
  // The byte put in, the ANSI setting, what the byte must turn into and the flag that comes first.
  struct Put {
    char byte;
    bool ansi;
    char becomes;
    TextFlag flag;
  };
  // The backtick in the base text has no "[" behind it, so it stays even with ANSI permission.
  for (Put put :
       {Put{'\x07', false, ' ', kStrip}, Put{'\x1B', false, '`', kStrip},
        Put{'\x0C', true, '\xE3', kStrip}, Put{'\x13', true, '!', kStrip}}) {
    // The places include line ends. A bell over the first one joins 40 and 90 characters into a
    // line of 131, which is then cut; a form feed amid the 90 splits that line in two.
    for (size_t at = 0; at < base.size(); ++at) {
      std::string text = base, replaced = base;
      text[at] = put.byte;
      replaced[at] = put.becomes;
      MessageLines lines;
      TextFlags flags = SplitText(text, put.ansi, lines);
      // The plain rules on a text with the replacement already made give the expected lines, so a
      // form feed has to count as a line end and a bell as a blank.
      ASSERT_EQ(Texts(lines), PlainSplit(replaced)) << at;
      // Stops here if nothing was raised, as the next check reads the first flag.
      ASSERT_FALSE(flags.empty());
      // Only the first flag is compared, because a "#" for the line of 90 follows or not depending
      // on the place: a form feed in its middle leaves two parts of 45 and 44, neither of them
      // cut. Replacements are flagged before the cut.
      EXPECT_EQ(flags[0], put.flag) << at;
    }
  }
  // With ANSI permission "`[" becomes ESC [, without it stays.
  MessageLines lines;
  std::string text = std::string(45, 'x') + "`[1m" + kE;
  EXPECT_EQ(SplitText(text, true, lines), TextFlags{kAnsi});
  EXPECT_EQ(Texts(lines),
            (std::vector<std::string>{std::string(45, 'x') + "\x1B[1m"}));
  // The same text into the same table: without permission the backtick is an ordinary character
  // and no flag is raised.
  EXPECT_EQ(SplitText(text, false, lines), TextFlags{});
  EXPECT_EQ(Texts(lines),
            (std::vector<std::string>{std::string(45, 'x') + "`[1m"}));
}

TEST(TextSteps, PackOfWhatTheStepsLeaveHoldsTheLinesOneByOne) {
  // The pack copies lines lying one after another in one piece: the
  // blocks must hold each line and its line end, in order, all the same.
  std::vector<std::string> texts = PlainTexts();
  // Three tag lines below the tear line are one too many: whichever mark, only the first two
  // remain, and a T just added goes as well.
  texts.push_back("Hi" + kE + "---" + kE + " * First" + kE + " * Second" + kE +
                  " * Third" + kE);
  texts.push_back("Hi" + kE + "PCRelay:B -> #1" + kE + "4.1 AB" + kE + kE);
  texts.push_back("a\x07b" + kE + std::string(100, 'c') + kE + "-> Meg" + kE +
                  "x" + kE);
  std::array<std::string, 150> blocks;
  for (const std::string& text : texts) {
    // With a blank mark a tear line and T are put behind these plain texts; with "*" the split's
    // lines go to the pack as they are.
    for (char mark : {' ', '*'}) {
      MessageLines lines;
      SplitText(text, false, lines);
      TagCounters counters;
      ProcessTagLines(lines, mark, {.tagLine = kT, .versionBracket = kV},
                      counters);
      int n = PackLines(lines, blocks);
      // The table may still end in empty lines, which the pack leaves out except for line one, so
      // the expected lines are trimmed the same way.
      std::vector<std::string> kept = Texts(lines);
      while (kept.size() > 1 && kept.back().empty()) kept.pop_back();
      ASSERT_EQ(Joined(std::span(blocks).first(static_cast<size_t>(n))),
                Packed(kept))
          << text.size();
    }
  }
}

// Blocks as a longer message and a kept buffer may leave them.
void Dirty(std::span<std::string> blocks) {
  // The strings get 0, 100 or 150 bytes by turns, so the pack meets blocks that are empty, too
  // short and too long and has to bring each one it uses to 128.
  for (size_t i = 0; i < blocks.size(); ++i)
    blocks[i].assign(i % 3 == 0 ? 0 : 100 + 50 * (i % 2), 'Q');
}

TEST(TextSteps, PlainMessagesAtOnceAsTheStepsOneByOne) {
  // Texts as they come from whole records, and as they do not.
  std::vector<std::string> texts;
  std::vector<std::string> plain = PlainTexts();
  // The ending where the walk would see the tag line, stop at the tear line and change nothing.
  plain.push_back("Hi" + kE + "---" + kE + " * First" + kE);
  plain.push_back("Hi" + kE + "NET: x" + kE);
  plain.push_back("Hi" + kE + "-> Meg" + kE + "x" + kE);
  plain.push_back("Hi" + kE + "PCB" + kE + "4.x" + kE);
  // A last line of blanks is an ordinary line to the walk, which stops at it; blank lines are
  // dropped only when they stand above a tag line.
  plain.push_back("Hi" + kE + "   " + kE);
  // Starts like a tear line but is too short for any of the beginnings, so it is ordinary too.
  plain.push_back("Hi" + kE + "-" + kE);
  plain.push_back("a\x07b" + kE + "c`[1m" + kE);
  // A "[" with no character before it that could become ESC: nothing is replaced.
  plain.push_back("a[b" + kE);
  // A real ESC stays with ANSI permission and becomes a backtick without it.
  plain.push_back("a\x1B[1mb" + kE);
  for (const std::string& t : plain) {
    texts.push_back(t);
    std::string whole = t;
    // Rounds the size up to whole records of 128 bytes; an empty text stays empty.
    whole.resize((t.size() + 127) / 128 * 128, ' ');
    texts.push_back(whole);
  }
  struct Options {
    char mark;
    bool forceTag;
    bool noTag;
    // Owns its text, because TagOptions only refers to it.
    std::string tagLine;
  };
  // Covers the three answers of TagToAdd, then an empty T, which still raises its flag and counts,
  // and one of 125 characters, far longer than the split would leave a line.
  const std::vector<Options> options = {
      {' ', false, false, kT},
      {'*', false, false, kT},
      {'*', true, false, kT},
      {' ', false, true, kT},
      {'*', false, true, kT},
      {' ', false, false, ""},
      {' ', false, false, " * " + std::string(122, 'L')},
  };
  std::array<std::string, 150> blocks, expected;
  int atOnce = 0;
  for (const std::string& text : texts) {
    for (bool ansi : {false, true}) {
      for (const Options& o : options) {
        TagOptions tags{.tagLine = o.tagLine,
                        .versionBracket = kV,
                        .forceTag = o.forceTag,
                        .noTag = o.noTag};
        TagCounters counters{.origin = 5, .zkTagCount = 2};
        TextFlags flags;
        Dirty(blocks);
        int n =
            PackPlainMessage(text, ansi, o.mark, tags, counters, blocks, flags);
        // 0 means the text was not taken. The counters and flags must then be as they were, since
        // the steps run afterwards would count and flag the message a second time.
        if (n == 0) {
          EXPECT_EQ(counters.origin, 5);
          EXPECT_TRUE(flags.empty());
          continue;
        }
        ++atOnce;
        MessageLines lines;
        TextFlags stepFlags;
        TagCounters stepCounters{.origin = 5, .zkTagCount = 2};
        char mark = o.mark;
        // The order matters: the tag step works on the count the split leaves, and the pack on the
        // lines the tag step leaves.
        SplitText(text, ansi, lines, stepFlags);
        ProcessTagLines(lines, mark, tags, stepCounters, stepFlags);
        Dirty(expected);
        int m = PackLines(lines, expected);
        ASSERT_EQ(n, m) << text.size() << " bytes";
        // The joined texts alone would not show a block that is short by what its neighbour has
        // too much.
        for (int b = 0; b < n; ++b) ASSERT_EQ(blocks[b].size(), 128u);
        ASSERT_EQ(Joined(std::span(blocks).first(n)),
                  Joined(std::span(expected).first(m)))
            << text.size() << " bytes";
        EXPECT_EQ(flags, stepFlags);
        EXPECT_EQ(counters.origin, stepCounters.origin);
        EXPECT_EQ(counters.zkTagCount, 2);
      }
    }
  }
  // The common messages are taken at once: one of whole records with an
  // ordinary last line, whichever mark.
  EXPECT_GT(atOnce, 1000);
  std::string common = "Hello" + kE + "World" + kE;
  // 12 bytes of text, so the second record is nothing but blanks and must not cost a block. With
  // the tear line and T the message is 40 bytes, still one block.
  common.resize(256, ' ');
  TagCounters counters;
  TextFlags flags;
  EXPECT_EQ(PackPlainMessage(common, false, ' ', {.tagLine = kT}, counters,
                             blocks, flags),
            1);
  EXPECT_EQ(flags, TextFlags{kAdded});
  EXPECT_EQ(PackPlainMessage(common, true, '*', {.tagLine = kT}, counters,
                             blocks, flags),
            1);
}

TEST(TextSteps, RandomRecordsAtOnceAsTheStepsOneByOne) {
  // Records of bytes the rules look at, in lines of every length: what the
  // plain way takes it must pack as the steps do.
  const std::string alphabet = "ab  -->PCRNET4.*[`\xFE\xE3\xE3\xE3\x07";
  // A fixed start, so each run sees the same records and a failing round can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps around by definition. The lowest bits of such a sequence repeat
    // after a few steps, so the shift drops eight of them before a remainder is taken.
    seed = seed * 1103515245 + 12345;
    return seed >> 8;
  };
  std::array<std::string, 150> blocks, expected;
  int atOnce = 0;
  for (int round = 0; round < 20000; ++round) {
    // One to three whole records of blanks; the text written next is shorter than that, so at
    // least one blank stays at the end.
    std::string text(128 * (1 + next() % 3), ' ');
    size_t used = next() % text.size();
    for (size_t k = 0; k < used; ++k)
      text[k] = next() % 4 == 0 ? alphabet[next() % alphabet.size()]
                                : static_cast<char>('a' + next() % 26);
    bool ansi = next() % 2 == 0;
    char mark = next() % 2 == 0 ? ' ' : '*';
    // noTag stays off, so no version bracket is needed.
    TagOptions tags{.tagLine = kT, .forceTag = next() % 4 == 0};
    TagCounters counters, stepCounters;
    TextFlags flags, stepFlags;
    Dirty(blocks);
    int n = PackPlainMessage(text, ansi, mark, tags, counters, blocks, flags);
    if (n == 0) continue;
    ++atOnce;
    MessageLines lines;
    SplitText(text, ansi, lines, stepFlags);
    ProcessTagLines(lines, mark, tags, stepCounters, stepFlags);
    Dirty(expected);
    int m = PackLines(lines, expected);
    ASSERT_EQ(Joined(std::span(blocks).first(n)),
              Joined(std::span(expected).first(m)))
        << round;
    ASSERT_EQ(flags, stepFlags) << round;
    ASSERT_EQ(counters.origin, stepCounters.origin) << round;
  }
  EXPECT_GT(atOnce, 1000);
}

TEST(TextSteps, PackAfterLinesOfTheSplitAreGivenOtherTexts) {
  const std::string text =
      "one" + kE + "two" + kE + "three" + kE + "four" + kE + "five" + kE;
  std::array<std::string, 150> blocks;
  for (size_t changed = 1; changed <= 5; ++changed) {
    for (int how = 0; how < 3; ++how) {
      MessageLines lines;
      SplitText(text, false, lines);
      // The new text no longer lies between its neighbours in the buffer, so the pack cannot copy
      // the five lines in one piece.
      if (how == 0) lines.line[changed] = "new";
      if (how == 1) lines.line[changed].clear();
      if (how == 2) lines.Remove(static_cast<int>(changed));
      int n = PackLines(lines, blocks);
      // The expected blocks come from reading the changed table line by line, so the test holds
      // the pack to what the table itself says.
      std::vector<std::string> kept = Texts(lines);
      while (kept.size() > 1 && kept.back().empty()) kept.pop_back();
      ASSERT_EQ(Joined(std::span(blocks).first(static_cast<size_t>(n))),
                Packed(kept))
          << changed << " " << how;
    }
  }
}

TEST(TextSteps, LinesRewrittenFromOtherLinesWhileTheBufferGrows) {
  // Every line is rewritten from its own text, one after another, so the
  // buffer grows while the text it copies lies in it.
  std::string text;
  // Each line grows by the three bytes of the tag prefix when it is rewritten.
  for (int i = 1; i <= 140; ++i) text += "NET " + std::to_string(i) + kE;
  MessageLines lines;
  SplitText(text, false, lines);
  char mark = ' ';
  TagCounters counters;
  // 140 rewritten lines raise the same flag in a row, which RaiseFlag reduces to one. The mark
  // becomes "*", so T is not added.
  EXPECT_EQ(ProcessTagLines(lines, mark, {.tagLine = kT}, counters),
            TextFlags{kPrefixed});
  // No tear line either: the walk goes over the top of the table without meeting an ordinary line
  // to put it below.
  ASSERT_EQ(lines.count, 140);
  for (int i = 1; i <= 140; ++i)
    ASSERT_EQ(lines.line[static_cast<size_t>(i)],
              " \xFE NET " + std::to_string(i));
  EXPECT_EQ(mark, '*');

  // A line given another's text, and its own.
  lines.line[1] = lines.line[2];
  // A line assigned to itself must keep its text although source and target are the same.
  lines.line[3] = lines.line[3];
  EXPECT_EQ(lines.line[1], " \xFE NET 2");
  EXPECT_EQ(lines.line[3], " \xFE NET 3");
  const MessageLines copy = lines;
  lines.Clear();
  // The copy must have its own buffer, as the table it was taken from has just been cleared.
  EXPECT_EQ(copy.line[140], " \xFE NET 140");

  // A table's own text split into it (no line end in it: "???").
  MessageLines again = copy;
  // The text lies in the very table being filled, so SplitText passes over the quick way and
  // copies it out before the table is written.
  SplitText(again.line[140], false, again);
  EXPECT_EQ(Texts(again), std::vector<std::string>{"???"});
}

}  // namespace
}  // namespace velt
