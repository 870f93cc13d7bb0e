#include "processor/run/config_values.h"

#include <algorithm>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/run/host_config.h"

namespace velt {

std::string UpperValue(std::string_view value) { return common::Upper(value); }

std::string UpperTrimmed(std::string_view value) {
  return common::Trim(common::Upper(value));
}

int16_t NumberValue(std::string_view value) {
  return common::ClampInt16(common::ParseInteger(value));
}

std::string NameEntry(std::string_view value) {
  return common::PadRight(common::TrimLeft(common::Upper(value)), 25);
}

std::string FirstNonBlank(std::string_view value) {
  size_t i = value.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  return std::string(value.substr(i, 1));
}

int16_t YesNo(std::string_view value) {
  std::string v = common::Upper(value);
  if (v.empty()) return 3;
  if (v[0] == 'Y' || v == "ON") return 1;
  if (v[0] == 'N' || v == "OFF") return 0;
  return 3;
}

std::vector<int16_t> ListedConferences(std::string_view value,
                                       int16_t confCount) {
  std::vector<int16_t> confs;
  // Read as if the value ended in ",", walking it in place: cutting each
  // element off the front would copy the rest of a long list every time.
  for (size_t start = 0; start <= value.size();) {
    size_t comma = std::min(value.find(',', start), value.size());
    if (comma == start) break;
    int64_t n = common::ParseInteger(value.substr(start, comma - start));
    if (n >= 0 && n < confCount) confs.push_back(static_cast<int16_t>(n));
    start = comma + 1;
  }
  return confs;
}

}  // namespace velt
