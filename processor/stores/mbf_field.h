// MBF numbers as fields of the message base records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/mbf.h"

namespace velt {

// The value of the four MBF bytes at rec[offset].
inline double GetMbfField(std::span<const uint8_t> rec, size_t offset) {
  return common::FromMbf(rec.subspan(offset, 4));
}

// Writes `value` as MBF at rec[offset]; false (nothing written) when it is
// too large for MBF.
bool PutMbfField(std::span<uint8_t> rec, size_t offset, double value);

}  // namespace velt
