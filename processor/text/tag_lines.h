// The tag-line step: the tag lines at the end of a message normalised and
// this board's (export) or the host's (import) tag line added.
#pragma once

#include <cstdint>
#include <string_view>

#include "processor/text/message_lines.h"
#include "processor/text/text_flags.h"

namespace velt {

// Everything the step depends on, as the caller finds it for the message.
// A yes/no setting is on when it holds 1.
struct TagOptions {
  // T: the tag line to add (export: localTags[confTagIdx[n]], import:
  // hostTags[confTagIdx[n]]), finished by the configuration reader.
  std::string_view tagLine{};
  // V: the version bracket put behind a tag line marked "[NT]".
  std::string_view versionBracket{};
  bool forceTag = false;   // FORCE: add T even to messages with a tag line
  bool noTag = false;      // NOTAG: add only the "[NT]"-marked T
  bool fixZkTags = false;  // FIXZK: repair scrambled tag lines...
  // ...with this key (kScrambleKeyLength bytes); any other length, and
  // the empty key of a configuration without one, turns the repair off.
  std::string_view scrambleKey{};
};

// Counters the step raises; the caller keeps them between messages.
struct TagCounters {
  int32_t origin = 0;      // messages that received T
  int32_t zkTagCount = 0;  // scrambled tag lines decoded
};

// The message's tag mark from its header byte: 0x00 and 0xFF count as a
// blank (no network tag line).
char TagMarkFromByte(uint8_t byte);

// What the step adds after the walk: T as it is, T marked "[NT]" (noTag),
// or nothing.
enum class TagAdd { kNone, kTag, kMarkedTag };
inline TagAdd TagToAdd(const TagOptions& o, char tagMark) {
  if (!o.noTag && (tagMark == ' ' || o.forceTag)) return TagAdd::kTag;
  if (o.noTag && tagMark == ' ') return TagAdd::kMarkedTag;
  return TagAdd::kNone;
}
// The flag raised when T is added as it is.
extern const TextFlag kTagAddedFlag;

// Whether the walk stops at the last line at once, changing nothing and
// seeing no tag line, as it does for most messages: the last line `last`
// is an ordinary one, not empty, and the line above it (`above`, "" for
// none) is no "-> Meg" line.
bool TagWalkStopsAtOnce(std::string_view last, std::string_view above);

// Runs the step on lines 1..N (as the split step left them):
//  - walks up from the last line over tag lines (" \xFE " or " * ") and
//    blank lines, removing the blank ones, turning "NET"/"PCR" lines and
//    "-> Meg" lines into tag lines, joining a "PC" line with the "4." line
//    below it, and putting a tear line "---" above the tag lines when the
//    message has none; it stops at a tear line or the first ordinary line;
//  - adds T when noTag is off and the mark is a blank or forceTag is on
//    (with a tear line first when no tag line was seen), or, when noTag is
//    on and the mark is a blank, T cut or filled to 67 characters followed
//    by "[NT]" and V;
//  - keeps at most two lines after the tear line.
// `tagMark` becomes "*" when a foreign tag line was rewritten. Returns the
// flags raised ("%" at 78, "^" at 79, 0xFE at 24, 0xFA/0xFB at 25).
TextFlags ProcessTagLines(MessageLines& lines, char& tagMark,
                          const TagOptions& options, TagCounters& counters);
// The same with the flags added to `flags`, which keeps its room.
void ProcessTagLines(MessageLines& lines, char& tagMark,
                     const TagOptions& options, TagCounters& counters,
                     TextFlags& flags);

}  // namespace velt
