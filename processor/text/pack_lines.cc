#include "processor/text/pack_lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/byte_words.h"

namespace velt {

namespace {

// Writes pieces one after another into the blocks, 128 bytes each. A
// block is sized once and then written in place, so a block kept from an
// earlier message keeps its room; the next block is taken only when more
// bytes come, so a text that fills its last block exactly ends there.
class BlockFiller {
 public:
  explicit BlockFiller(std::span<std::string> blocks) : blocks_(blocks) {
    out_ = Take(0);
  }

  void Put(std::string_view piece) {
    while (!piece.empty()) {
      if (!Room()) return;
      size_t take = std::min(piece.size(), kTextBlockSize - at_);
      // A whole block, as most of a long run is: a copy of known length.
      if (take == kTextBlockSize)
        std::memcpy(out_, piece.data(), kTextBlockSize);
      else
        common::CopyShort(out_ + at_, piece.data(), take);
      at_ += take;
      piece.remove_prefix(take);
    }
  }

  void Put(char c) {
    if (Room()) out_[at_++] = c;
  }

  // The last block's rest blanked; the number of blocks filled.
  size_t Finish() {
    common::BlankShort(out_ + at_, kTextBlockSize - at_);
    return b_ + 1;
  }

 private:
  // False when the blocks are full: the rest is cut.
  bool Room() {
    if (at_ < kTextBlockSize) return true;
    if (b_ + 1 == blocks_.size()) return false;
    out_ = Take(++b_);
    at_ = 0;
    return true;
  }

  char* Take(size_t b) {
    blocks_[b].resize(kTextBlockSize);
    return blocks_[b].data();
  }

  std::span<std::string> blocks_;
  size_t b_ = 0;
  size_t at_ = 0;
  char* out_;
};

// Text from a block's start, as one piece, into whole blocks: each full
// block one copy of known length, the last one's rest blanked. False, with
// nothing written, when the text needs more blocks than there are.
bool PutWhole(std::string_view text, std::span<std::string> blocks,
              size_t& filled) {
  const size_t full = text.size() / kTextBlockSize;
  const size_t rest = text.size() % kTextBlockSize;
  // An empty text still fills one block with blanks.
  filled = full + (rest != 0 || full == 0 ? 1 : 0);
  if (filled > blocks.size()) return false;
  const char* from = text.data();
  for (size_t b = 0; b < full; ++b, from += kTextBlockSize) {
    blocks[b].resize(kTextBlockSize);
    std::memcpy(blocks[b].data(), from, kTextBlockSize);
  }
  if (full < filled) {
    std::string& block = blocks[full];
    block.resize(kTextBlockSize);
    common::CopyShort(block.data(), from, rest);
    common::BlankShort(block.data() + rest, kTextBlockSize - rest);
  }
  return true;
}

}  // namespace

int PackLines(const MessageLines& lines, std::span<std::string> blocks) {
  int n = std::clamp(lines.count, 0, kMaxMessageLines);
  while (n > 1 && lines.line[static_cast<size_t>(n)].empty()) --n;
  if (blocks.empty()) return 0;

  // Lines that lie one after another in the table's buffer, line ends and
  // all, go in one piece: most messages are one such run and the lines
  // the tag-line step added.
  const size_t last = static_cast<size_t>(n);
  size_t covered = 0;
  std::string_view run;
  if (last >= 1) run = lines.line.Run(1, last, covered);
  size_t filled = 0;
  if (covered == last && PutWhole(run, blocks, filled))
    return static_cast<int>(filled);

  BlockFiller filler(blocks);
  for (size_t i = 1; i <= last;) {
    run = lines.line.Run(i, last, covered);
    if (covered == 0) {
      filler.Put(lines.line[i]);
      filler.Put(kLineEnd);
      ++i;
    } else {
      filler.Put(run);
      i += covered;
    }
  }
  return static_cast<int>(filler.Finish());
}

}  // namespace velt
