/*
 * Turns blocks of up to 4096 bytes into fixed-width lines, Byte refilling the buffer whenever Next
 * has used it up.
 */
#include "converters/mkboard/cnames_lines.h"

#include "common/fields.h"
#include "converters/converter_exit.h"

namespace mkboard {

int CnamesLines::Byte() {
  if (pos_ == buffer_.size()) {
    if (ended_) return -1;
    buffer_.resize(4096);
    size_t got = 0;
    platform::Status st = file_.ReadAt(offset_, buffer_, &got);
    if (!st.ok()) converters::Fail(converters::kExitSource, name_);
    buffer_.resize(got);
    offset_ += got;
    pos_ = 0;
    if (got == 0) {
      // Remembered so that later calls return -1 without reading again; a short read alone is not
      // the end.
      ended_ = true;
      return -1;
    }
  }
  return buffer_[pos_++];
}

bool CnamesLines::Next(std::string* field) {
  for (;;) {
    std::string line;
    int b;
    while ((b = Byte()) >= 0 && b != '\n') {
      if (b == '\r') continue;
      // Characters past the 80th are dropped, but the loop still runs on to the line feed.
      if (line.size() < kLineWidth) line.push_back(static_cast<char>(b));
    }
    bool comment = !line.empty() && line[0] == ';';
    if (b < 0) {
      // An unterminated comment is still a comment, not a DLPATH.LST name.
      *field = common::PadRight(comment ? std::string() : line, kLineWidth);
      return false;
    }
    if (comment) continue;
    *field = common::PadRight(line, kLineWidth);
    return true;
  }
}

}  // namespace mkboard
