/*
 * Cuts the text at each line end in turn; two ends in a row give an empty line, and empty text
 * gives none.
 */
#include "processor/stores/text_lines.h"

namespace velt {

std::vector<std::string> StoredTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find(kStoredLineEnd); end != std::string_view::npos;
       end = text.find(kStoredLineEnd, start)) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace velt
