/*
 * Turns four bytes of a record into a double through common::FromMbf.
 */
#include "processor/stores/mbf_field.h"

#include <array>

#include "common/mbf.h"

namespace velt {

// The caller keeps offset + 4 within rec.
double GetMbfField(std::span<const uint8_t> rec, size_t offset) {
  return common::FromMbf(rec.subspan(offset, 4));
}

}  // namespace velt
