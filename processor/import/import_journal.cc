#include "processor/import/import_journal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/byte_hash.h"
#include "common/fields.h"
#include "processor/core/shared_file.h"
#include "processor/import/packet_walk.h"
#include "processor/pointers/host_file_names.h"

namespace velt {

namespace {

using common::HashBytes;
constexpr uint64_t kHashSeed = common::kByteHashSeed;

// Header bytes the import may rewrite: status, then addressee and sender.
constexpr size_t kToStart = 21;
constexpr size_t kFromEnd = 71;

// A slot, little-endian:
//
//   offset  width  field
//   0       8      "VELTIMJ3"
//   8       8      sequence number (the newer whole slot counts)
//   16      8      messagesSize
//   24      8      messagesHash
//   32      8      done
//   40      8      total
//   48      4      conference
//   52      4      host
//   56      4      pointer
//   60      4      confCount
//   64      4      lifetimeBase
//   68      4      lifetimeNow
//   72      4      stored
//   76      4      tagged
//   80      1      bit 0 complete, bit 1 pointerAtTop
//   81      1      n, the length of the packet's name
//   82      n      the packet's name (the end of a longer one), then zeros
//   248     8      HashBytes of bytes 0-247
constexpr std::string_view kMagic = "VELTIMJ3";
constexpr size_t kNameAt = 82;
constexpr size_t kCheckAt = 248;
constexpr size_t kNameRoom = kCheckAt - kNameAt;
static_assert(kCheckAt + 8 == kJournalSlot);

}  // namespace

std::string JournalFileName(std::string_view pointerFileName) {
  return SideFileName(pointerFileName, ".IMJ");
}

uint64_t PacketHash(std::span<const uint8_t> bytes, int64_t* messages) {
  BytesSource source(bytes);
  return PacketHash(source, messages);
}

uint64_t PacketHash(RecordSource& records, int64_t* messages,
                    int64_t* endRecord) {
  *messages = 0;
  std::vector<uint8_t> piece(kQwkBlockSize);
  piece.resize(records.ReadBytes(0, piece));
  uint64_t h = HashBytes(kHashSeed, piece);
  // The messages as the import's walk meets them, hashed in the pass that
  // finds where they end: the chain runs on past the end record only over
  // links that do not look like headers, and what those added is dropped
  // at the next link that does or at the chain's end.
  uint64_t running = h;
  int64_t counted = 0;
  int64_t next = kFirstMessageRecord;
  int64_t end = FollowChain(
      records, [&](const ChainLink& link, std::span<const uint8_t> header) {
        running = HashBytes(running, header.subspan(1, kToStart - 1));
        running = HashBytes(running, header.subspan(kFromEnd));
        if (link.fits) {
          ++counted;
          running = HashBytes(
              running, link.blocks < 2
                           ? std::span<const uint8_t>()
                           : records.Get(link.record + 1, link.blocks - 1));
        }
        if (link.looks) {
          h = running;
          *messages = counted;
          next = link.fits ? link.record + link.blocks : link.record;
        }
      });
  if (endRecord) *endRecord = end;
  // What lies past the last message the walk reached, a piece at a time.
  piece.resize(size_t{1} << 16);
  for (uint64_t at = static_cast<uint64_t>(next - 1) * kQwkBlockSize;
       at < records.byteLength();) {
    size_t got = records.ReadBytes(at, piece);
    if (got == 0) break;
    h = HashBytes(h, std::span<const uint8_t>(piece.data(), got));
    at += got;
  }
  return h;
}

void EncodeJournalSlot(const ImportJournal& j, uint64_t sequence,
                       std::span<uint8_t, kJournalSlot> slot) {
  // Written after every message: straight into its bytes, each byte once.
  uint8_t* b = slot.data();
  std::memcpy(b, kMagic.data(), kMagic.size());
  auto u64 = [b](size_t at, uint64_t v) {
    common::PutUint64LE(std::span<uint8_t>(b + at, 8), v);
  };
  auto i32 = [b](size_t at, int32_t v) {
    common::PutInt32LE(std::span<uint8_t>(b + at, 4), v);
  };
  u64(8, sequence);
  u64(16, j.messagesSize);
  u64(24, j.messagesHash);
  u64(32, static_cast<uint64_t>(j.done));
  u64(40, static_cast<uint64_t>(j.total));
  i32(48, j.conference);
  i32(52, j.host);
  i32(56, j.pointer);
  i32(60, j.confCount);
  i32(64, j.lifetimeBase);
  i32(68, j.lifetimeNow);
  i32(72, j.stored);
  i32(76, j.tagged);
  b[80] = static_cast<uint8_t>((j.complete ? 1 : 0) | (j.pointerAtTop ? 2 : 0));
  // A packet path too long for the slot keeps its end, the file's name:
  // it only names the packet on the screen.
  std::string_view name = j.packetName;
  if (name.size() > kNameRoom) name.remove_prefix(name.size() - kNameRoom);
  b[81] = static_cast<uint8_t>(name.size());
  std::memcpy(b + kNameAt, name.data(), name.size());
  std::memset(b + kNameAt + name.size(), 0, kNameRoom - name.size());
  u64(kCheckAt, HashBytes(kHashSeed, slot.first(kCheckAt)));
}

std::string EncodeJournalSlot(const ImportJournal& j, uint64_t sequence) {
  std::array<uint8_t, kJournalSlot> slot;
  EncodeJournalSlot(j, sequence, slot);
  return std::string(slot.begin(), slot.end());
}

std::optional<ImportJournal> DecodeJournalSlot(std::string_view text,
                                               uint64_t* sequence) {
  if (text.size() != kJournalSlot) return std::nullopt;
  std::span<const uint8_t> slot(reinterpret_cast<const uint8_t*>(text.data()),
                                text.size());
  if (text.substr(0, kMagic.size()) != kMagic ||
      common::GetUint64LE(slot.subspan(kCheckAt, 8)) !=
          HashBytes(kHashSeed, slot.first(kCheckAt)) ||
      slot[81] > kNameRoom)
    return std::nullopt;
  auto u64 = [&slot](size_t at) {
    return common::GetUint64LE(slot.subspan(at, 8));
  };
  auto i32 = [&slot](size_t at) {
    return common::GetInt32LE(slot.subspan(at, 4));
  };
  ImportJournal j;
  *sequence = u64(8);
  j.messagesSize = u64(16);
  j.messagesHash = u64(24);
  j.done = static_cast<int64_t>(u64(32));
  j.total = static_cast<int64_t>(u64(40));
  j.conference = i32(48);
  j.host = i32(52);
  j.pointer = i32(56);
  j.confCount = i32(60);
  j.lifetimeBase = i32(64);
  j.lifetimeNow = i32(68);
  j.stored = i32(72);
  j.tagged = i32(76);
  j.complete = (slot[80] & 1) != 0;
  j.pointerAtTop = (slot[80] & 2) != 0;
  j.packetName = std::string(text.substr(kNameAt, slot[81]));
  return j;
}

JournalWriter::JournalWriter(Core& core, std::string fileName)
    : core_(core), fileName_(std::move(fileName)) {}

JournalWriter::~JournalWriter() = default;

std::optional<ImportJournal> JournalWriter::Read() {
  if (!FileExists(core_, fileName_)) return std::nullopt;
  std::string bytes = ReadWholeFile(core_, fileName_);
  std::optional<ImportJournal> best;
  uint64_t bestSeq = 0;
  for (size_t at = 0; at + kJournalSlot <= bytes.size(); at += kJournalSlot) {
    uint64_t seq = 0;
    std::optional<ImportJournal> j = DecodeJournalSlot(
        std::string_view(bytes).substr(at, kJournalSlot), &seq);
    if (j && (!best || seq > bestSeq)) {
      best = std::move(j);
      bestSeq = seq;
    }
  }
  if (best) sequence_ = bestSeq;
  return best;
}

void JournalWriter::Write(const ImportJournal& j, bool slow, bool boundary) {
  ++sequence_;
  if (!file_) {
    file_ =
        SharedFile::Open(core_, fileName_, platform::Access::kReadWrite, true);
    if (!file_) return;
    // Held until the journal is closed: no other run of this host writes
    // the slots meanwhile.
    file_->Lock(0, 2 * kJournalSlot);
    // A slot is stored in place, with no call: a kill leaves it in the
    // system's cache, which reaches the disk without us.
    slots_ = file_->MapShared(2 * kJournalSlot);
  }
  uint64_t at = (sequence_ % 2) * kJournalSlot;
  if (slots_.size() == 2 * kJournalSlot) {
    // Encoded in place: only the older slot is touched, and a kill
    // half-way leaves it failing its check, the newer one whole.
    EncodeJournalSlot(j, sequence_, slots_.subspan(at).first<kJournalSlot>());
  } else {
    std::array<uint8_t, kJournalSlot> slot;
    EncodeJournalSlot(j, sequence_, slot);
    file_->WriteAt(at, slot);
  }
  if (!slow) return;
  if (++uncommitted_ >= kJournalCommitEvery || boundary) {
    file_->Flush();
    uncommitted_ = 0;
  }
}

void JournalWriter::Remove() {
  slots_ = {};
  file_.reset();
  DeleteFile(core_, fileName_);
}

}  // namespace velt
