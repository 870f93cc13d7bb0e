// The three text steps at once for the message most are, straight from its
// records into the text blocks, without the line table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "processor/text/tag_lines.h"
#include "processor/text/text_flags.h"

namespace velt {

// For a raw text of whole 128-byte records holding nothing the split
// replaces, no line it cuts or drops and a line that is not empty, whose
// last such line the tag-line walk stops at at once, and that gets T as it
// is or nothing: fills blocks[0..] as the split, tag-line and pack steps
// run one after the other would, raises their flags and counts, and
// returns the number of blocks filled. Returns 0 for any other message,
// with nothing changed but the blocks: the steps are then to run one by
// one.
int PackPlainMessage(std::string_view raw, bool ansiAllowed, char tagMark,
                     const TagOptions& options, TagCounters& counters,
                     std::span<std::string> blocks, TextFlags& flags);

}  // namespace velt
