#include "processor/import/dup_check.h"

#include <array>

#include "common/byte_hash.h"
#include "common/byte_words.h"
#include "common/fields.h"
#include "processor/core/shared_file.h"

namespace velt {

namespace {

constexpr std::string_view kMagic = "VDUP";
constexpr size_t kHead = 16;
constexpr uint64_t kFileSize = kHead + uint64_t{kDupHashes} * 8;

using common::HashBytes;

// The header's fields come padded with blanks: those go eight at a time.
std::string_view TrimBlanks(std::string_view s) {
  size_t end = common::BlankTailStart(s);
  size_t start = 0;
  while (start < end && s[start] == ' ') ++start;
  return s.substr(start, end - start);
}

// Lines a hub or gateway adds or rewrites on the way, `t` without its
// blanks at either end and not empty. Most lines differ at their first
// character, so that is looked at first.
bool Rewritten(std::string_view t) {
  switch (t[0]) {
    case '-':
      return t.starts_with("---");
    case '*':
      return t.size() == 1 || t[1] == ' ';  // "*", "* Origin:" ...
    case '\xFE':
      return t.starts_with("\xFE ");
    case '.':
      return t.starts_with("...");
    case 'S':
      return t.starts_with("SEEN-BY:");
    case '\x01':
      return true;
    default:
      return false;
  }
}

constexpr size_t kDropped = std::string_view::npos;

// The line's length without its trailing blanks, or kDropped for a line
// a hub rewrites.
size_t KeptLength(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  if (t.empty()) return 0;
  if (Rewritten(t)) return kDropped;
  return static_cast<size_t>(t.data() - line.data()) + t.size();
}

// The header's counts, 32-bit little-endian and never negative.
void PutU32(std::span<uint8_t> at, uint32_t v) {
  common::PutInt32LE(at, static_cast<int32_t>(v));
}
uint32_t GetU32(std::span<const uint8_t> at) {
  return static_cast<uint32_t>(common::GetInt32LE(at));
}

}  // namespace

uint64_t MessageHash(int conference, std::string_view from, std::string_view to,
                     std::string_view subject, std::string_view date,
                     std::string_view time, const MessageLines& lines) {
  std::array<uint8_t, 4> number;
  common::PutInt32LE(number, conference);
  uint64_t h = HashBytes(common::kByteHashSeed, number);
  h = HashBytes(h, TrimBlanks(from));
  h = HashBytes(h, TrimBlanks(to));
  h = HashBytes(h, TrimBlanks(subject));
  h = HashBytes(h, TrimBlanks(date));
  h = HashBytes(h, TrimBlanks(time));
  // Blank lines at the end count for nothing, wherever the rewritten
  // lines stood among them: the text is the kept lines up to the last
  // that is not blank, each without its trailing blanks. One pass: the
  // hash as it stood after the last line that is not blank is the one.
  uint64_t kept = h;
  for (int i = 1; i <= lines.count; ++i) {
    std::string_view line = lines.line[static_cast<size_t>(i)];
    size_t length = KeptLength(line);
    if (length == kDropped) continue;
    h = HashBytes(h, line.substr(0, length));
    if (length != 0) kept = h;
  }
  return kept;
}

DupHashes::DupHashes(Core& core, std::string fileName)
    : core_(core), fileName_(std::move(fileName)) {
  std::string bytes;
  if (FileExists(core_, fileName_)) bytes = ReadWholeFile(core_, fileName_);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() >= kHead && std::string_view(bytes).substr(0, 4) == kMagic) {
    uint32_t next = GetU32(std::span<const uint8_t>(b + 4, 4));
    uint32_t count = GetU32(std::span<const uint8_t>(b + 8, 4));
    size_t slots = (bytes.size() - kHead) / 8;
    if (count <= kDupHashes && next < kDupHashes && count <= slots) {
      next_ = next;
      ring_.resize(count);
      for (uint32_t i = 0; i < count; ++i) {
        uint64_t v =
            common::GetUint64LE(std::span<const uint8_t>(b + kHead + i * 8, 8));
        ring_[i] = v;
        set_.Insert(v);
      }
    }
  }
}

DupHashes::~DupHashes() = default;

void DupHashes::Add(uint64_t hash) {
  if (!file_) {
    file_ =
        SharedFile::Open(core_, fileName_, platform::Access::kReadWrite, true);
    if (!file_) return;
    // Held for the packet: no other run of this host writes the ring.
    file_->Lock(0, kFileSize);
    // The ring at its full size, stored in place with no call: a kill
    // leaves it in the system's cache, which reaches the disk without us.
    map_ = file_->MapShared(kFileSize);
  }
  if (next_ < ring_.size()) {
    set_.Erase(ring_[next_]);
    ring_[next_] = hash;
  } else {
    ring_.push_back(hash);
  }
  set_.Insert(hash);
  std::array<uint8_t, 8> slot{};
  common::PutUint64LE(slot, hash);
  Store(kHead + uint64_t{next_} * 8, slot);
  next_ = (next_ + 1) % kDupHashes;
  WriteHead();
}

void DupHashes::Store(uint64_t at, std::span<const uint8_t> bytes) {
  if (map_.size() == kFileSize)
    std::copy(bytes.begin(), bytes.end(), map_.begin() + at);
  else
    file_->WriteAt(at, bytes);
}

void DupHashes::WriteHead() {
  std::array<uint8_t, kHead> head{};
  for (size_t i = 0; i < kMagic.size(); ++i)
    head[i] = static_cast<uint8_t>(kMagic[i]);
  PutU32(std::span(head).subspan(4), next_);
  PutU32(std::span(head).subspan(8), static_cast<uint32_t>(ring_.size()));
  Store(0, head);
}

}  // namespace velt
