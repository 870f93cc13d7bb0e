// The lines of a stored message text, the same in a PCBoard message base
// and in a QWK message file: each line is ended by 0xE3, and what follows
// the last line end (the blanks that fill the last block) is not part of
// the text. Nothing is converted; the text steps do that for a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velt {

inline constexpr char kStoredLineEnd = '\xE3';

std::vector<std::string> StoredTextLines(std::string_view text);

}  // namespace velt
