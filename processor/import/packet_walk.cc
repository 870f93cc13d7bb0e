/*
 * Steps through a QWK message file from header to header, each header's block count giving the
 * place of the next. The end record is fixed at construction, either by following the whole chain
 * or by taking the caller's value. Next and NextPlace both go through Step, which alone moves the
 * position. Headers and texts are views into the source's records, so they must be used before the
 * source is read again.
 */
#include "processor/import/packet_walk.h"

#include <algorithm>

namespace velt {

namespace {

constexpr size_t kDateOffset = 8;
constexpr size_t kTimeOffset = 16;

std::span<const uint8_t, kQwkBlockSize> RecordAt(RecordSource& source,
                                                 int64_t record) {
  return std::span<const uint8_t, kQwkBlockSize>(source.Get(record, 1).data(),
                                                 kQwkBlockSize);
}

}  // namespace

int64_t BlockCountAt(std::span<const uint8_t, kQwkBlockSize> header) {
  // The field is six characters of text, so it never exceeds 999999.
  return RoundedBlockCountOf(header);
}

int64_t PacketRecords(uint64_t length) {
  return static_cast<int64_t>(length / kQwkBlockSize);
}

bool LooksLikeMessageHeader(std::span<const uint8_t, kQwkBlockSize> record) {
  return record[kDateOffset + 2] == '-' && record[kTimeOffset + 2] == ':';
}

int64_t BytesSource::records() const { return PacketRecords(bytes_.size()); }

// Records count from 1, so record 2 starts at byte 128.
std::span<const uint8_t> BytesSource::Get(int64_t first, int64_t count) {
  return bytes_.subspan(static_cast<size_t>(first - 1) * kQwkBlockSize,
                        static_cast<size_t>(count) * kQwkBlockSize);
}

size_t BytesSource::ReadBytes(uint64_t offset, std::span<uint8_t> to) {
  // Tested first, so that the unsigned subtraction below cannot wrap.
  if (offset >= bytes_.size()) return 0;
  size_t n = std::min<size_t>(to.size(), bytes_.size() - offset);
  std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), n, to.begin());
  return n;
}

int64_t FindEndRecord(std::span<const uint8_t> bytes) {
  BytesSource source(bytes);
  return FindEndRecord(source);
}

int64_t FindEndRecord(RecordSource& source) {
  return FollowChain(source, [](const ChainLink&, auto) {});
}

PacketWalk::PacketWalk(RecordSource& records)
    : source_(records),
      records_(records.records()),
      end_(FindEndRecord(records)) {}

PacketWalk::PacketWalk(RecordSource& records, int64_t endRecord)
    : source_(records), records_(records.records()), end_(endRecord) {}

// owned_ is declared before source_, so the source exists by the time the reference binds to it
// and the chain is followed.
PacketWalk::PacketWalk(std::span<const uint8_t> bytes)
    : owned_(std::make_unique<BytesSource>(bytes)),
      source_(*owned_),
      records_(source_.records()),
      end_(FindEndRecord(source_)) {}

// Each built where it is returned: a header moved is nine texts moved.
std::optional<PacketMessage> PacketWalk::Next() {
  std::optional<PacketMessage> m(std::in_place);
  if (!Next(*m)) m.reset();
  return m;
}

// A damaged message still returns true with its header decoded; the call after it returns false.
// On false the header in `into` keeps its old texts.
bool PacketWalk::Next(PacketMessage& into) {
  const uint8_t* record = Step(into);
  if (record == nullptr) return false;
  DecodeQwkHeader(
      std::span<const uint8_t, kQwkBlockSize>(record, kQwkBlockSize),
      into.header);
  return true;
}

std::optional<PacketPlace> PacketWalk::NextPlace() {
  std::optional<PacketPlace> m(std::in_place);
  if (Step(*m) == nullptr) m.reset();
  return m;
}

// The fit is tested against the file's records, not the end record: with 10 records, a header at 8
// may claim 3 blocks, while 4 make it damaged. The position then stays put and stopped_ ends the
// walk. In a packet without messages the end is 1, so the first call already returns null.
const uint8_t* PacketWalk::Step(PacketPlace& m) {
  if (stopped_ || current_ > end_) return nullptr;
  m.record = current_;
  std::span<const uint8_t, kQwkBlockSize> record = RecordAt(source_, current_);
  m.blocks = BlockCountAt(record);
  m.damaged = !BlocksFit(current_, m.blocks, records_);
  if (m.damaged)
    stopped_ = true;
  else
    current_ += m.blocks;
  return record.data();
}

std::string_view PacketWalk::TextOf(const PacketPlace& m) const {
  // A count of 1 is a header alone, with no text records to read.
  if (m.damaged || m.blocks < 2) return {};
  std::span<const uint8_t> text = source_.Get(m.record + 1, m.blocks - 1);
  return std::string_view(reinterpret_cast<const char*>(text.data()),
                          text.size());
}

std::vector<PacketMessage> WalkPacket(std::span<const uint8_t> bytes) {
  std::vector<PacketMessage> out;
  PacketWalk walk(bytes);
  while (std::optional<PacketMessage> m = walk.Next())
    out.push_back(std::move(*m));
  return out;
}

}  // namespace velt
