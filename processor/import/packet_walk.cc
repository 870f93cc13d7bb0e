#include "processor/import/packet_walk.h"

#include "common/numbers.h"

namespace velt {

namespace {

constexpr size_t kDateOffset = 8;
constexpr size_t kTimeOffset = 16;

std::span<const uint8_t, kQwkBlockSize> RecordAt(std::span<const uint8_t> bytes,
                                                 int64_t record) {
  return std::span<const uint8_t, kQwkBlockSize>(
      bytes.data() + static_cast<size_t>(record - 1) * kQwkBlockSize,
      kQwkBlockSize);
}

// The block count of the header at `record`, rounded. The field is six
// characters of text, so it never exceeds 999999.
int64_t BlockCountAt(std::span<const uint8_t> bytes, int64_t record) {
  return common::RoundHalfEven(
      DecodeQwkHeader(RecordAt(bytes, record)).BlockCountValue());
}

// True when a message of `blocks` blocks at `record` lies inside the file.
bool Fits(int64_t record, int64_t blocks, int64_t records) {
  return blocks >= 1 && blocks <= records - record + 1;
}

}  // namespace

int64_t PacketRecords(uint64_t length) {
  return static_cast<int64_t>(length / kQwkBlockSize);
}

bool LooksLikeMessageHeader(std::span<const uint8_t, kQwkBlockSize> record) {
  return record[kDateOffset + 2] == '-' && record[kTimeOffset + 2] == ':';
}

int64_t FindEndRecord(std::span<const uint8_t> bytes) {
  int64_t records = PacketRecords(bytes.size());
  int64_t end = kFirstMessageRecord - 1;
  for (int64_t r = kFirstMessageRecord; r <= records;) {
    int64_t blocks = BlockCountAt(bytes, r);
    bool header = LooksLikeMessageHeader(RecordAt(bytes, r));
    if (!Fits(r, blocks, records)) {
      // A damaged header is the walk's to meet; anything else ends the
      // messages before it.
      if (header) end = r;
      break;
    }
    if (header) end = r + blocks - 1;
    r += blocks;
  }
  return end;
}

PacketWalk::PacketWalk(std::span<const uint8_t> bytes)
    : bytes_(bytes),
      records_(PacketRecords(bytes.size())),
      end_(FindEndRecord(bytes)) {}

std::optional<PacketMessage> PacketWalk::Next() {
  if (stopped_ || current_ > end_) return std::nullopt;
  PacketMessage m;
  m.record = current_;
  m.header = DecodeQwkHeader(RecordAt(bytes_, current_));
  m.blocks = common::RoundHalfEven(m.header.BlockCountValue());
  m.damaged = !Fits(current_, m.blocks, records_);
  if (m.damaged)
    stopped_ = true;
  else
    current_ += m.blocks;
  return m;
}

std::string_view PacketWalk::TextOf(const PacketMessage& m) const {
  if (m.damaged) return {};
  return std::string_view(reinterpret_cast<const char*>(bytes_.data()) +
                              static_cast<size_t>(m.record) * kQwkBlockSize,
                          static_cast<size_t>(m.blocks - 1) * kQwkBlockSize);
}

std::vector<PacketMessage> WalkPacket(std::span<const uint8_t> bytes) {
  std::vector<PacketMessage> out;
  PacketWalk walk(bytes);
  while (std::optional<PacketMessage> m = walk.Next())
    out.push_back(std::move(*m));
  return out;
}

}  // namespace velt
