// A QWK message file (MESSAGES.DAT of a mail packet, or the message file
// of a reply packet) walked block by block over its bytes: block 1, then
// each message from block 2 on, the next header found by adding the block
// count. Listing, the test hub and tests use it; the import keeps its own
// search for the last header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processor/stores/qwk_block.h"
#include "processor/stores/qwk_header.h"

namespace velt {

struct QwkMessage {
  int64_t block = 0;  // its header block, counted from 1
  QwkHeader header;
  int64_t blocks = 0;  // the block count, rounded (header block included)
  // The text blocks as stored, 128 bytes each (only those that are there
  // when the message runs past the end of the file).
  std::string text;
  bool whole = true;  // false when the block count runs past the end
};

enum class QwkWalkStop {
  kEnd,         // it reached the end of the file
  kBadCount,    // a header whose block count is below 1
  kPastTheEnd,  // a message whose block count runs past the end
};

struct QwkWalk {
  // Block 1; none when the file is shorter than one block.
  std::optional<QwkBlock> block1;
  int64_t blocks = 0;                // whole 128-byte blocks
  size_t tornBytes = 0;              // bytes after the last whole block
  std::vector<QwkMessage> messages;  // a message that is not whole is last
  QwkWalkStop stop = QwkWalkStop::kEnd;
  int64_t stopBlock = 0;  // the header where the walk stopped; 0 at the end
};

QwkWalk WalkQwkMessages(std::span<const uint8_t> bytes);
QwkWalk WalkQwkMessages(std::string_view bytes);

}  // namespace velt
