// A window over a file of fixed-length records, for readers that walk a
// file from front to back: a record outside the window refills it from
// that record on, in one read, so that a scan costs one system call per
// window rather than one per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace velt {

class SharedFile;

class RecordWindow {
 public:
  // `windowRecords` records of `recordSize` bytes are held at a time.
  RecordWindow(size_t recordSize, int64_t windowRecords);

  // Reads from `file` (not owned), which holds `records` whole records;
  // null and 0 for a file that is not there. Forgets what was held.
  void Attach(SharedFile* file, int64_t records);

  int64_t records() const { return records_; }
  int64_t windowRecords() const { return window_; }

  // Records first .. first + count - 1 as one piece of bytes. The caller
  // keeps 1 <= first, count <= windowRecords() and the run within
  // records(); anything else gives an empty span. Bytes the file no longer
  // holds (it was cut short meanwhile) read as 0. The span lasts until the
  // next call.
  // (Inline: a scan asks for every record it reads; a record the window
  // holds costs a few comparisons.)
  std::span<const uint8_t> Get(int64_t first, int64_t count = 1) {
    if (heldFirst_ != 0 && first >= heldFirst_ && count >= 1 &&
        count <= held_ - (first - heldFirst_))
      return Held(first, count);
    return Refill(first, count);
  }

 private:
  std::span<const uint8_t> Held(int64_t first, int64_t count) const {
    return std::span<const uint8_t>(
        buffer_.get() + static_cast<size_t>(first - heldFirst_) * size_,
        static_cast<size_t>(count) * size_);
  }
  // Get of a run the window does not hold.
  std::span<const uint8_t> Refill(int64_t first, int64_t count);
  void Fill(int64_t first);

  size_t size_;
  int64_t window_;
  SharedFile* file_ = nullptr;
  int64_t records_ = 0;
  // Not cleared when made: only the bytes Fill has written are handed out.
  std::unique_ptr<uint8_t[]> buffer_;
  int64_t held_ = 0;       // records in the buffer
  int64_t heldFirst_ = 0;  // the first of them (0: none)
};

}  // namespace velt
