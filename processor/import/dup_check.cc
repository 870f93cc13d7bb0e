#include "processor/import/dup_check.h"

#include <array>
#include <bit>
#include <cstring>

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

using common::BlankTailStart;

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

// The head's counts and the ring's hashes, little-endian: one store each
// on a little-endian host (byte by byte they cost more than the rest of
// adding a hash).
void PutLittleEndian(uint8_t* at, uint32_t v) {
  if constexpr (std::endian::native == std::endian::big)
    v = __builtin_bswap32(v);
  std::memcpy(at, &v, sizeof v);
}
void PutLittleEndian(uint8_t* at, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big)
    v = __builtin_bswap64(v);
  std::memcpy(at, &v, sizeof v);
}

// The header's counts, 32-bit little-endian and never negative.
uint32_t GetU32(std::span<const uint8_t> at) {
  return static_cast<uint32_t>(common::GetInt32LE(at));
}

}  // namespace

uint64_t MessageHash(int conference, std::string_view from, std::string_view to,
                     std::string_view subject, std::string_view date,
                     std::string_view time, const MessageLines& lines) {
  // The conference as a piece of four bytes, little-endian.
  std::array<uint8_t, 4> number;
  common::PutInt32LE(number, conference);
  uint64_t h = HashBytes(common::kByteHashSeed, number);
  // One loop for the fields and one for the lines, so that the hash and
  // the blank search are each laid out once, in line.
  for (std::string_view field : {from, to, subject, date, time}) {
    size_t end = BlankTailStart(field);
    size_t start = 0;
    while (start < end && field[start] == ' ') ++start;
    h = HashBytes(h, std::string_view(field.data() + start, end - start));
  }
  // Blank lines at the end count for nothing, wherever the rewritten
  // lines stood among them: the text is the kept lines up to the last
  // that is not blank, each without its trailing blanks. One pass: the
  // hash as it stood after the last line that is not blank is the one.
  uint64_t kept = h;
  const LineTexts& texts = lines.line;
  for (int i = 1; i <= lines.count; ++i) {
    const std::string_view line = texts[static_cast<size_t>(i)];
    const char* text = line.data();
    size_t end = BlankTailStart(line);
    size_t start = 0;
    if (end != 0) {
      while (text[start] == ' ') ++start;  // stops before `end`
      if (Rewritten(std::string_view(text + start, end - start))) continue;
    }
    h = HashBytes(h, std::string_view(text, end));
    if (end != 0) kept = h;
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
      count_ = count;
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

// Out of Add's line: taken once a packet.
bool DupHashes::Open() {
  file_ =
      SharedFile::Open(core_, fileName_, platform::Access::kReadWrite, true);
  if (!file_) return false;
  // Held for the packet: no other run of this host writes the ring.
  file_->Lock(0, kFileSize);
  // The ring at its full size, stored in place with no call: a kill
  // leaves it in the system's cache, which reaches the disk without us.
  map_ = file_->MapShared(kFileSize);
  return true;
}

void DupHashes::Store(uint64_t at, std::span<const uint8_t> bytes) {
  if (map_.size() == kFileSize)
    std::memcpy(map_.data() + at, bytes.data(), bytes.size());
  else
    file_->WriteAt(at, bytes);
}

void DupHashes::WriteHead() {
  std::array<uint8_t, kHead> head{};
  std::memcpy(head.data(), kMagic.data(), kMagic.size());
  PutLittleEndian(head.data() + 4, next_);
  PutLittleEndian(head.data() + 8, count_);
  Store(0, head);
}

void DupHashes::Add(uint64_t hash) {
  if (!file_ && !Open()) return;
  if (next_ < count_) {
    set_.Erase(ring_[next_]);
    ring_[next_] = hash;
  } else {
    ring_[count_++] = hash;
  }
  set_.Insert(hash);
  std::array<uint8_t, 8> slot;
  PutLittleEndian(slot.data(), hash);
  Store(kHead + uint64_t{next_} * 8, slot);
  next_ = next_ + 1 < kDupHashes ? next_ + 1 : 0;
  WriteHead();
}

}  // namespace velt
