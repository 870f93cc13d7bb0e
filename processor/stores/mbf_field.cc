#include "processor/stores/mbf_field.h"

#include <algorithm>
#include <array>

#include "common/mbf.h"

namespace velt {

bool PutMbfField(std::span<uint8_t> rec, size_t offset, double value) {
  std::array<uint8_t, 4> bytes;
  if (!common::ToMbf(value, &bytes)) return false;
  std::copy(bytes.begin(), bytes.end(), rec.begin() + offset);
  return true;
}

}  // namespace velt
