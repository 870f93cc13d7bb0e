#include "processor/stores/control_dat.h"

#include <charconv>
#include <vector>

#include "common/fields.h"
#include "processor/core/shared_file.h"

namespace velt {

namespace {

constexpr size_t kCountLine = 10;  // from 0

bool LineNumber(std::string_view line, int& out) {
  std::string text = common::Trim(line);
  // Parsing stops at the first byte that is no digit, so "12x" is refused by the end check below.
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() &&
         r.ptr == text.data() + text.size();
}

}  // namespace

std::map<int, std::string> ControlDatConferenceNames(std::string_view bytes) {
  std::map<int, std::string> names;
  std::vector<std::string> lines = SplitTextLines(bytes);
  int highest = 0;
  // The size is tested first, so the count line exists when it is read. A highest index of 1 asks
  // for two pairs.
  if (lines.size() <= kCountLine || !LineNumber(lines[kCountLine], highest) ||
      highest < 0)
    return names;
  // The count is the file's word: never read past the lines it has.
  for (size_t at = kCountLine + 1, n = 0;
       n <= static_cast<size_t>(highest) && at + 1 < lines.size();
       at += 2, ++n) {
    int number = 0;
    if (!LineNumber(lines[at], number) || number < 0) break;
    names.emplace(number, common::TrimRight(lines[at + 1]));
  }
  return names;
}

}  // namespace velt
