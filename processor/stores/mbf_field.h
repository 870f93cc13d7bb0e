// MBF numbers as fields of the message base records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "common/mbf.h"

namespace velt {

// The value of the four MBF bytes at rec[offset].
inline double GetMbfField(std::span<const uint8_t> rec, size_t offset) {
  return common::FromMbf(rec.subspan(offset, 4));
}

// Writes `value` as MBF at rec[offset]; false (nothing written) when it is
// too large for MBF. Inline, as ToMbf is: every append puts five.
inline bool PutMbfField(std::span<uint8_t> rec, size_t offset, double value) {
  std::array<uint8_t, 4> bytes;
  if (!common::ToMbf(value, &bytes)) return false;
  std::memcpy(rec.data() + offset, bytes.data(), bytes.size());
  return true;
}

}  // namespace velt
