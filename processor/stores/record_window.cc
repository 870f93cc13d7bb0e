/*
 * The slower half of a window over fixed-length records. Get answers from the buffer when it can;
 * otherwise Refill checks the run, Fill reads from its first record on, and Held cuts out the
 * piece. Until Attach gives a file, records_ is 0 and every run is refused before file_ is used.
 */
#include "processor/stores/record_window.h"

#include <algorithm>

#include "processor/core/shared_file.h"

namespace velt {

RecordWindow::RecordWindow(size_t recordSize, int64_t windowRecords)
    : size_(recordSize),
      window_(windowRecords),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(
          recordSize * static_cast<size_t>(windowRecords))) {}

void RecordWindow::Attach(SharedFile* file, int64_t records) {
  file_ = file;
  records_ = file ? records : 0;
  held_ = 0;
  heldFirst_ = 0;
}

void RecordWindow::Fill(int64_t first) {
  // The window shrinks at the end of the file: with 100 records and a window of 40, a fill from 81
  // holds 20.
  held_ = std::min(window_, records_ - first + 1);
  heldFirst_ = first;
  std::span<uint8_t> room(buffer_.get(), static_cast<size_t>(held_) * size_);
  size_t got = file_->ReadAt(static_cast<uint64_t>(first - 1) * size_, room);
  std::fill(room.begin() + static_cast<ptrdiff_t>(got), room.end(), 0);
}

std::span<const uint8_t> RecordWindow::Refill(int64_t first, int64_t count) {
  // Comparing count with what is left avoids first + count, which could overflow.
  if (first < 1 || count < 1 || count > window_ || first > records_ ||
      count > records_ - first + 1)
    return {};
  Fill(first);
  return Held(first, count);
}

}  // namespace velt
