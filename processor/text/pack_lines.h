// The pack step: the line table back into 128-byte text blocks, each line
// ended by 0xE3, the last block filled with blanks.
#pragma once

#include <span>
#include <string>

#include "processor/text/message_lines.h"

namespace velt {

inline constexpr size_t kTextBlockSize = 128;

// Packs lines 1..N, trailing empty lines left out (line 1 always kept),
// into blocks[0], blocks[1], ... (block 1 of the message first), each
// exactly 128 bytes. Returns the number of blocks filled: at least 1 when
// `blocks` has room for one, and never more than blocks.size() (a text too
// long for them is cut; a table from the split and tag-line steps always
// fits 150 blocks).
//
// The table is left as it is: import still logs the lines of a message it
// throws away after packing, and the split step empties them for the next
// message.
int PackLines(const MessageLines& lines, std::span<std::string> blocks);

}  // namespace velt
