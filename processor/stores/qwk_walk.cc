/*
 * Cuts a message file held in memory into block 1 and its messages, each header's block count
 * leading to the next header. The walk stops at the end, at a count below 1, or after a message
 * that runs past the end, and keeps what it has collected so far.
 */
#include "processor/stores/qwk_walk.h"

#include <algorithm>

#include "common/numbers.h"

namespace velt {

namespace {

std::span<const uint8_t, kQwkBlockSize> BlockAt(std::span<const uint8_t> bytes,
                                                int64_t block) {
  return std::span<const uint8_t, kQwkBlockSize>(
      bytes.data() + static_cast<size_t>(block - 1) * kQwkBlockSize,
      kQwkBlockSize);
}

}  // namespace

QwkWalk WalkQwkMessages(std::span<const uint8_t> bytes) {
  QwkWalk walk;
  walk.blocks = static_cast<int64_t>(bytes.size() / kQwkBlockSize);
  walk.tornBytes = bytes.size() % kQwkBlockSize;
  if (walk.blocks < 1) return walk;
  walk.block1.emplace();
  std::copy_n(bytes.begin(), kQwkBlockSize, walk.block1->begin());

  for (int64_t block = 2; block <= walk.blocks;) {
    QwkMessage m;
    m.block = block;
    m.header = DecodeQwkHeader(BlockAt(bytes, block));
    // The count is text of six characters, so it never exceeds 999999.
    m.blocks = common::RoundHalfEven(m.header.BlockCountValue());
    // A count of 0 would leave `block` where it is, and the loop would not end.
    if (m.blocks < 1) {
      walk.stop = QwkWalkStop::kBadCount;
      walk.stopBlock = block;
      return walk;
    }
    // A header at block 2 with a count of 2 ends at block 3; the next header is block 4.
    int64_t last = block + m.blocks - 1;
    m.whole = last <= walk.blocks;
    int64_t present = std::min(last, walk.blocks);
    // Blocks count from 1, so block * 128 is the first byte after the header. A count of 1 gives
    // an empty text.
    m.text.assign(
        bytes.begin() + static_cast<ptrdiff_t>(block * kQwkBlockSize),
        bytes.begin() + static_cast<ptrdiff_t>(present * kQwkBlockSize));
    walk.messages.push_back(std::move(m));
    if (!walk.messages.back().whole) {
      walk.stop = QwkWalkStop::kPastTheEnd;
      walk.stopBlock = block;
      return walk;
    }
    block = last + 1;
  }
  return walk;
}

QwkWalk WalkQwkMessages(std::string_view bytes) {
  return WalkQwkMessages(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace velt
