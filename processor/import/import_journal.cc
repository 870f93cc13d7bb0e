#include "processor/import/import_journal.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "processor/core/shared_file.h"
#include "processor/import/packet_walk.h"

namespace velt {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fnv(uint64_t h, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) h = (h ^ b) * kFnvPrime;
  return h;
}

uint64_t Fnv(uint64_t h, std::string_view text) {
  return Fnv(
      h, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                                  text.size()));
}

// Header bytes the import may rewrite: status, then addressee and sender.
constexpr size_t kToStart = 21;
constexpr size_t kFromEnd = 71;

constexpr std::string_view kMagic = "VELTIMJ2";
constexpr size_t kFieldCount = 18;

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at <= line.size()) {
    size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos) tab = line.size();
    out.push_back(line.substr(at, tab - at));
    at = tab + 1;
  }
  return out;
}

template <typename T>
bool Number(std::string_view text, T& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::string SideFileName(std::string_view pointerFileName,
                         std::string_view extension) {
  std::string_view stem = pointerFileName.substr(
      0, pointerFileName.size() >= 4 ? pointerFileName.size() - 4 : 0);
  return std::string(stem) + std::string(extension);
}

std::string JournalFileName(std::string_view pointerFileName) {
  return SideFileName(pointerFileName, ".IMJ");
}

uint64_t PacketHash(std::span<const uint8_t> bytes, int64_t* messages) {
  BytesSource source(bytes);
  return PacketHash(source, messages);
}

uint64_t PacketHash(RecordSource& records, int64_t* messages) {
  *messages = 0;
  std::vector<uint8_t> piece(kQwkBlockSize);
  piece.resize(records.ReadBytes(0, piece));
  uint64_t h = Fnv(kFnvOffset, piece);
  PacketWalk walk(records);
  int64_t next = kFirstMessageRecord;
  while (std::optional<PacketMessage> m = walk.NextPlace()) {
    std::span<const uint8_t> header = records.Get(m->record, 1);
    h = Fnv(h, header.subspan(1, kToStart - 1));
    h = Fnv(h, header.subspan(kFromEnd));
    if (m->damaged) break;
    ++*messages;
    h = Fnv(h, walk.TextOf(*m));
    next = walk.currentRecord();
  }
  // What lies past the last message the walk reached, a piece at a time.
  piece.resize(size_t{1} << 16);
  for (uint64_t at = static_cast<uint64_t>(next - 1) * kQwkBlockSize;
       at < records.byteLength();) {
    size_t got = records.ReadBytes(at, piece);
    if (got == 0) break;
    h = Fnv(h, std::span<const uint8_t>(piece.data(), got));
    at += got;
  }
  return h;
}

namespace {

void EncodeJournalLine(const ImportJournal& j, uint64_t sequence,
                       std::string_view packetName, std::string& line) {
  // Written after every message: numbers go in without temporaries.
  line = kMagic;
  auto add = [&line](std::string_view v) {
    line += '\t';
    line += v;
  };
  auto number = [&add](auto v) {
    char text[24];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    add(std::string_view(text, static_cast<size_t>(end - text)));
  };
  number(sequence);
  add(packetName);
  number(j.messagesSize);
  number(j.messagesHash);
  number(j.done);
  number(j.total);
  number(j.conference);
  number(j.pointer);
  number(j.lifetimeBase);
  number(j.lifetimeNow);
  add(j.complete ? "1" : "0");
  add(j.pointerAtTop ? "1" : "0");
  number(j.host);
  number(j.confCount);
  number(j.stored);
  number(j.tagged);
  number(Fnv(kFnvOffset, line));
  line += "\r\n";
}

}  // namespace

std::string EncodeJournalSlot(const ImportJournal& j, uint64_t sequence) {
  std::string line;
  line.reserve(kJournalSlot);
  EncodeJournalLine(j, sequence, j.packetName, line);
  // A packet path too long for the slot keeps its end, the file's name:
  // it only names the packet on the screen.
  if (line.size() > kJournalSlot) {
    size_t over = line.size() - kJournalSlot;
    std::string_view name = j.packetName;
    EncodeJournalLine(j, sequence, name.substr(std::min(over, name.size())),
                      line);
  }
  line.resize(kJournalSlot, ' ');
  return line;
}

std::optional<ImportJournal> DecodeJournalSlot(std::string_view slot,
                                               uint64_t* sequence) {
  size_t end = slot.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = slot.substr(0, end);
  size_t lastTab = line.rfind('\t');
  if (lastTab == std::string_view::npos) return std::nullopt;
  uint64_t check = 0;
  if (!Number(line.substr(lastTab + 1), check) ||
      check != Fnv(kFnvOffset, line.substr(0, lastTab)))
    return std::nullopt;
  std::vector<std::string_view> f = Fields(line);
  if (f.size() != kFieldCount || f[0] != kMagic) return std::nullopt;
  ImportJournal j;
  j.packetName = std::string(f[2]);
  j.complete = f[11] == "1";
  j.pointerAtTop = f[12] == "1";
  if (!Number(f[1], *sequence) || !Number(f[3], j.messagesSize) ||
      !Number(f[4], j.messagesHash) || !Number(f[5], j.done) ||
      !Number(f[6], j.total) || !Number(f[7], j.conference) ||
      !Number(f[8], j.pointer) || !Number(f[9], j.lifetimeBase) ||
      !Number(f[10], j.lifetimeNow) || !Number(f[13], j.host) ||
      !Number(f[14], j.confCount) || !Number(f[15], j.stored) ||
      !Number(f[16], j.tagged))
    return std::nullopt;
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
    // Held until the journal is closed: the writes under it need not ask
    // whether another process holds the slots, and no other run of this
    // host writes them meanwhile.
    file_->Lock(0, 2 * kJournalSlot);
  }
  file_->WriteAt((sequence_ % 2) * kJournalSlot,
                 EncodeJournalSlot(j, sequence_));
  if (!slow) return;
  if (++uncommitted_ >= kJournalCommitEvery || boundary) {
    file_->Flush();
    uncommitted_ = 0;
  }
}

void JournalWriter::Remove() {
  file_.reset();
  DeleteFile(core_, fileName_);
}

}  // namespace velt
