#include "utilities/cfgcheck/nearest_keyword.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "processor/run/config_keywords.h"

namespace utility {

size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the table at a time: row[j] is the distance between the
  // first i characters of a and the first j of b.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string NearestKeyword(std::string_view key) {
  // A key longer than any keyword is far from all of them; cut it so that
  // a damaged file cannot make the search slow.
  key = key.substr(0, 64);
  std::string best;
  size_t bestDistance = SIZE_MAX;
  for (const velt::KeywordRow& row : velt::KeywordTable()) {
    for (std::string_view keyword : row.keywords) {
      size_t d = EditDistance(key, keyword);
      if (d < bestDistance) {
        bestDistance = d;
        best = std::string(keyword);
      }
    }
  }
  return best;
}

}  // namespace utility
