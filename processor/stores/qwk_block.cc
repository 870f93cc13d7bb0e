/*
 * Block arithmetic for appending to a message file, and the decimal spelling of counts.
 */
#include "processor/stores/qwk_block.h"

namespace velt {

int64_t NextQwkBlock(uint64_t fileLength) {
  return static_cast<int64_t>(fileLength / kQwkBlockSize) + 1;
}

std::string QwkNumberText(int64_t value) {
  return std::to_string(value < 0 ? 0 : value);
}

}  // namespace velt
