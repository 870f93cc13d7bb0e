// MESSAGES.DAT of a mail packet as the import walks it, over its bytes:
// 128-byte records numbered from 1, record 1 the packet header, then from
// record 2 each message as its header record and its text records, the
// next header found by adding the header's block count.
//
// Where the messages end. A packet may carry spare records after its last
// message (blank, or left over from its producer), and those must not be
// read as a damaged header. The end is found by following the chain of
// block counts from record 2: the last record that belongs to a message is
// the last one of the last header on the chain that looks like a message
// header (a date with "-" as its 3rd character and a time with ":" as its
// 3rd). So a final message of one record, and a last message of any
// length, are found; the chain ends at a record whose count cannot go on
// (below 1, or past the end of the file), and when that record looks like
// a header the walk is led up to it, so that the import meets it as the
// damaged message it is.
//
// The walk reads its records from a RecordSource: the bytes of a whole
// file (tests, fuzz targets), or MESSAGES.DAT itself a window at a time,
// so that the import holds the same memory whatever the packet's size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "processor/stores/qwk_block.h"
#include "processor/stores/qwk_header.h"

namespace velt {

inline constexpr int64_t kFirstMessageRecord = 2;

// Whole records in a file of `length` bytes; bytes after the last whole
// record cannot belong to a message.
int64_t PacketRecords(uint64_t length);

// True when the record's date (offset 8) has "-" as its 3rd character and
// its time (offset 16) has ":" as its 3rd.
bool LooksLikeMessageHeader(std::span<const uint8_t, kQwkBlockSize> record);

// The records of a QWK message file, numbered from 1.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Whole records in the file.
  virtual int64_t records() const = 0;
  // Records first .. first + count - 1, which the caller keeps within
  // records(), as one piece; good until the next call.
  virtual std::span<const uint8_t> Get(int64_t first, int64_t count) = 0;
  // The file's length in bytes (a torn last record included), and its
  // bytes from `offset` on (fewer at the end).
  virtual uint64_t byteLength() const = 0;
  virtual size_t ReadBytes(uint64_t offset, std::span<uint8_t> to) = 0;
};

// The records of bytes held whole.
class BytesSource : public RecordSource {
 public:
  explicit BytesSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int64_t records() const override;
  std::span<const uint8_t> Get(int64_t first, int64_t count) override;
  uint64_t byteLength() const override { return bytes_.size(); }
  size_t ReadBytes(uint64_t offset, std::span<uint8_t> to) override;

 private:
  std::span<const uint8_t> bytes_;
};

// One link of the chain of block counts from record 2 (see above).
struct ChainLink {
  int64_t record = 0;  // its header record
  int64_t blocks = 0;  // the block count, rounded (header included)
  bool fits = false;   // lies inside the file; else the chain ends here
  bool looks = false;  // LooksLikeMessageHeader
};

// True when a message of `blocks` blocks at `record` lies inside a file of
// `records` records.
inline bool BlocksFit(int64_t record, int64_t blocks, int64_t records) {
  return blocks >= 1 && blocks <= records - record + 1;
}

// The block count of a header record, rounded.
int64_t BlockCountAt(std::span<const uint8_t, kQwkBlockSize> header);

// Follows the chain from record 2 to its last link, calling
// `visit(link, header)` for each with its header record (good until the
// next read of `records`); returns the end record as FindEndRecord does.
// A pass that needs the end and the links (the packet's hash) makes them
// in one walk.
template <typename Visit>
int64_t FollowChain(RecordSource& records, Visit visit) {
  int64_t count = records.records();
  int64_t end = kFirstMessageRecord - 1;
  for (int64_t r = kFirstMessageRecord; r <= count;) {
    std::span<const uint8_t, kQwkBlockSize> header(records.Get(r, 1).data(),
                                                   kQwkBlockSize);
    ChainLink link;
    link.record = r;
    link.blocks = BlockCountAt(header);
    link.fits = BlocksFit(r, link.blocks, count);
    link.looks = LooksLikeMessageHeader(header);
    visit(link, header);
    if (!link.fits) {
      // A damaged header is the walk's to meet; anything else ends the
      // messages before it.
      if (link.looks) end = r;
      break;
    }
    if (link.looks) end = r + link.blocks - 1;
    r += link.blocks;
  }
  return end;
}

// The last record that belongs to a message (see above); below
// kFirstMessageRecord when the packet holds none.
int64_t FindEndRecord(RecordSource& records);
int64_t FindEndRecord(std::span<const uint8_t> bytes);

// Where a message lies in the packet.
struct PacketPlace {
  int64_t record = 0;  // its header record
  int64_t blocks = 0;  // the block count, rounded (header included)
  // Its block count is below 1 or runs past the end of the file: the walk
  // ends here and nothing of it may be stored.
  bool damaged = false;
};

// The same with its header decoded.
struct PacketMessage : PacketPlace {
  QwkHeader header;

  int HostConference() const { return header.ConferenceNumber(); }
};

// The walk from record 2 up to the end record, one message at a time.
class PacketWalk {
 public:
  // `records` (or `bytes`) must outlive the walk.
  explicit PacketWalk(RecordSource& records);
  // The same with its end record found already (FollowChain).
  PacketWalk(RecordSource& records, int64_t endRecord);
  explicit PacketWalk(std::span<const uint8_t> bytes);

  // The next message, none after the last one or after a damaged one.
  std::optional<PacketMessage> Next();
  // The same into a message kept from step to step (its header's texts
  // keep their room); false after the last message or a damaged one.
  bool Next(PacketMessage& into);
  // The same walk with the header left undecoded (a pass that needs only
  // where the messages lie).
  std::optional<PacketPlace> NextPlace();

  // The record the next message starts at (its header).
  int64_t currentRecord() const { return current_; }
  int64_t endRecord() const { return end_; }

  // The text records of a message that is not damaged: records
  // record + 1 ... record + blocks - 1, as they stand; good until the walk
  // reads again.
  std::string_view TextOf(const PacketPlace& m) const;

 private:
  // The next place; its header record, if there is one.
  const uint8_t* Step(PacketPlace& m);

  std::unique_ptr<RecordSource> owned_;  // for the bytes form
  RecordSource& source_;
  int64_t records_;
  int64_t end_;
  int64_t current_ = kFirstMessageRecord;
  bool stopped_ = false;
};

// Every message the walk meets, the damaged one that ends it included
// (the tests and the damaged-input checks walk a packet whole).
std::vector<PacketMessage> WalkPacket(std::span<const uint8_t> bytes);

}  // namespace velt
