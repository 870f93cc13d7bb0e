// Reading a PCBoard message base from front to back, as the export scan
// does: the header record, the .ndx entries and the message records. Both
// files are opened for shared reading (other nodes go on writing them) and
// read a large piece at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/record_window.h"

namespace velt {

struct Core;
class SharedFile;

// The records one message can take: its header's record count is a byte.
inline constexpr int64_t kMaxMessageRecords = 255;

class MessageBaseReader {
 public:
  // Opens the base `path` (blanks around it trimmed) and its index, `path`
  // + ".ndx". A file that is missing or empty is not created: it reads as
  // holding no records. Other failures go to the error trap.
  MessageBaseReader(Core& core, const std::string& path);
  ~MessageBaseReader();
  MessageBaseReader(const MessageBaseReader&) = delete;
  MessageBaseReader& operator=(const MessageBaseReader&) = delete;

  // Whole 128-byte records of the base and whole entries of the index, as
  // measured on opening; records another node appends later are not seen.
  int64_t Blocks() const { return base_.records(); }
  int64_t IndexEntries() const { return index_.records(); }

  // Record 1 as read on opening (zeros when the base has none). It is read
  // before the base is measured: a writer adds a message's records before
  // it counts the message in the header, so every message this header
  // counts lies within Blocks().
  const MessageBaseHeader& Header() const { return header_; }

  // Index entry k, 1 <= k <= IndexEntries() (no message outside).
  IndexEntry Entry(int64_t k);

  // Record b, 1 <= b <= Blocks() (zeros outside). (Inline, as Records:
  // asked for every message of the scan.)
  std::span<const uint8_t, kBaseRecordSize> Record(int64_t b) {
    std::span<const uint8_t> bytes = base_.Get(b);
    // Outside the base: a record of zeros, which is no message.
    if (bytes.size() < kBaseRecordSize) return zeros_;
    return bytes.first<kBaseRecordSize>();
  }

  // Records first .. first + count - 1 as one byte stream: a message's
  // text. The run lies within Blocks() and count <= kMaxMessageRecords.
  // The bytes are the reader's own and last until its next read.
  std::string_view Records(int64_t first, int64_t count) {
    if (count < 1) return {};
    std::span<const uint8_t> bytes = base_.Get(first, count);
    return std::string_view(reinterpret_cast<const char*>(bytes.data()),
                            bytes.size());
  }

  // Closes both files (the destructor does too).
  void Close();

 private:
  std::unique_ptr<SharedFile> baseFile_;
  std::unique_ptr<SharedFile> indexFile_;
  RecordWindow base_;
  RecordWindow index_;
  MessageBaseHeader header_;
  BaseRecordBytes zeros_{};
};

}  // namespace velt
