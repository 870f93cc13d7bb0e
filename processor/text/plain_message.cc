#include "processor/text/plain_message.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/byte_words.h"
#include "processor/text/message_lines.h"
#include "processor/text/pack_lines.h"

namespace velt {

namespace {

constexpr size_t kNoLine = SIZE_MAX;
constexpr std::string_view kTear = "---\xE3";

// Where the last line that is not empty lies in the text, and the line
// above it; what the tag-line walk and the pack need of the split.
struct LastLines {
  size_t at = kNoLine;     // the last line's start...
  size_t end = 0;          // ...and its line end
  size_t above = kNoLine;  // the start of the line above it
};

// Copies the records into the blocks while it finds the line ends, as the
// split does. False when the text has something to replace, a line to
// cut or lines past the limit.
template <bool kAnsi>
bool CopyAndSplit(std::string_view raw, std::span<std::string> blocks,
                  LastLines& last) {
  using Scan = common::MarkCopyScan<kAnsi>;
  static_assert(kTextBlockSize == 2 * Scan::kStep);
  Scan scan(kLineEnd, '[');
  const size_t records = raw.size() / kTextBlockSize;
  size_t at = 0;            // where the line being read begins
  size_t before = kNoLine;  // where the line before it begins
  size_t lines = 0;
  bool cut = false;
  auto lineEnds = [&](size_t from, uint64_t marks) {
    for (; marks != 0; marks &= marks - 1) {
      size_t end = from + static_cast<unsigned>(std::countr_zero(marks));
      cut |= end - at > kMaxLineLength;
      if (end != at) last = {at, end, before};
      before = at;
      at = end + 1;
      ++lines;
    }
  };
  for (size_t b = 0; b < records; ++b) {
    std::string& block = blocks[b];
    block.resize(kTextBlockSize);
    // A block is two steps, written out.
    const size_t from = b * kTextBlockSize;
    lineEnds(from, scan.Step(raw.data() + from, block.data()));
    lineEnds(from + Scan::kStep, scan.Step(raw.data() + from + Scan::kStep,
                                           block.data() + Scan::kStep));
  }
  return !scan.SawOthers() && !cut && lines <= kSplitLineLimit;
}

// Writes pieces on from `at` in the blocks, the first `sized` of which
// are 128 bytes long; the ones after are made so as they are reached.
class TailWriter {
 public:
  TailWriter(std::span<std::string> blocks, size_t at, size_t sized)
      : blocks_(blocks), at_(at), sized_(sized) {}

  void Put(std::string_view piece) {
    while (!piece.empty()) {
      char* out = Block(at_ / kTextBlockSize);
      size_t in = at_ % kTextBlockSize;
      size_t take = std::min(piece.size(), kTextBlockSize - in);
      common::CopyShort(out + in, piece.data(), take);
      at_ += take;
      piece.remove_prefix(take);
    }
  }

  // The tear line and T, each with its line end: most often in one piece
  // into the block the text ends in.
  void PutTagLines(std::string_view tagLine) {
    const size_t in = at_ % kTextBlockSize;
    if (in + kTear.size() + tagLine.size() + 1 > kTextBlockSize) {
      Put(kTear);
      Put(tagLine);
      Put(std::string_view(&kLineEnd, 1));
      return;
    }
    char* out = Block(at_ / kTextBlockSize) + in;
    std::memcpy(out, kTear.data(), kTear.size());
    common::CopyShort(out + kTear.size(), tagLine.data(), tagLine.size());
    out[kTear.size() + tagLine.size()] = kLineEnd;
    at_ += kTear.size() + tagLine.size() + 1;
  }

  // The last block's rest blanked; the number of blocks filled.
  size_t Finish() {
    size_t filled = (at_ + kTextBlockSize - 1) / kTextBlockSize;
    if (size_t in = at_ % kTextBlockSize; in != 0)
      common::BlankShort(Block(filled - 1) + in, kTextBlockSize - in);
    return filled;
  }

 private:
  char* Block(size_t b) {
    if (b >= sized_) {
      blocks_[b].resize(kTextBlockSize);
      sized_ = b + 1;
    }
    return blocks_[b].data();
  }

  std::span<std::string> blocks_;
  size_t at_;
  size_t sized_;
};

}  // namespace

int PackPlainMessage(std::string_view raw, bool ansiAllowed, char tagMark,
                     const TagOptions& o, TagCounters& counters,
                     std::span<std::string> blocks, TextFlags& flags) {
  const TagAdd add = TagToAdd(o, tagMark);
  // The marked T is built by the step itself, and an empty T is a line the
  // pack leaves out: both go the long way.
  if (add == TagAdd::kMarkedTag || (add == TagAdd::kTag && o.tagLine.empty()))
    return 0;
  const size_t records = raw.size() / kTextBlockSize;
  if (records == 0 || raw.size() % kTextBlockSize != 0) return 0;
  // The tear line, T and their line ends at most behind the text.
  const size_t added =
      add == TagAdd::kTag ? kTear.size() + o.tagLine.size() + 1 : 0;
  if ((raw.size() + added + kTextBlockSize - 1) / kTextBlockSize >
      blocks.size())
    return 0;

  LastLines last;
  if (!(ansiAllowed ? CopyAndSplit<true>(raw, blocks, last)
                    : CopyAndSplit<false>(raw, blocks, last)) ||
      last.at == kNoLine)
    return 0;
  std::string_view lastLine = raw.substr(last.at, last.end - last.at);
  std::string_view above =
      last.above == kNoLine ? std::string_view()
                            : raw.substr(last.above, last.at - 1 - last.above);
  if (!TagWalkStopsAtOnce(lastLine, above)) return 0;

  // Lines 1..N lie in the blocks as in the text, each with its line end;
  // what the text has behind them is written over or blanked.
  TailWriter tail(blocks, last.end + 1, records);
  if (add == TagAdd::kTag) {
    tail.PutTagLines(o.tagLine);
    RaiseFlag(flags, kTagAddedFlag);
    ++counters.origin;
  }
  return static_cast<int>(tail.Finish());
}

}  // namespace velt
