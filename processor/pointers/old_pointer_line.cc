#include "processor/pointers/old_pointer_line.h"

#include "common/numbers.h"

namespace velt {

namespace {

constexpr size_t kColumnWidth = 9;

int64_t Column(std::string_view line, size_t start) {
  if (start >= line.size()) return 0;
  return common::ParseInteger(line.substr(start, kColumnWidth));
}

}  // namespace

OldPointerLine ParseOldPointerLine(std::string_view line) {
  OldPointerLine r;
  r.pointer = common::ParseInteger(line);
  // Without a ")" the columns are taken from the start of the line.
  size_t close = line.find(')');
  size_t p = close == std::string_view::npos ? 0 : close + 1;
  r.imported = Column(line, p);
  r.exported = Column(line, p + kColumnWidth);
  r.originated = Column(line, p + 2 * kColumnWidth);
  return r;
}

}  // namespace velt
