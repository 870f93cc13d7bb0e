// The keyword table of the host configuration file: one row per setting,
// its synonyms, and what the value does. Rows are tried in order and the
// first row naming the key wins.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace velt {

struct Run;

struct KeywordRow {
  std::vector<std::string_view> keywords;
  // Applies the value (as written in the file); `synonym` is the index of
  // the keyword that matched, which numbers the TAGn and HTAGn slots.
  std::function<void(Run& run, std::string_view value, int synonym)> apply;
};

const std::vector<KeywordRow>& KeywordTable();

// The row for an upper-cased key, and which of its keywords matched; null
// when no row names the key.
const KeywordRow* FindKeyword(std::string_view key, int* synonym);

}  // namespace velt
