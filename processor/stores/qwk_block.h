// The block structure shared by MESSAGES.DAT and the reply message file:
// 128-byte blocks numbered from 1, block 1 the packet header, then each
// message as one header block and its text blocks. The size is the QWK
// format's own; it happens to equal the message base's record size but
// does not follow it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velt {

inline constexpr size_t kQwkBlockSize = 128;  // on disk; never changes

using QwkBlock = std::array<uint8_t, kQwkBlockSize>;

// The block a writer appends at next: (file length / 128) + 1.
int64_t NextQwkBlock(uint64_t fileLength);

// A count or conference number as the QWK text fields hold it: decimal
// without sign or blank ("4", "300"); a negative value is written as 0.
std::string QwkNumberText(int64_t value);

}  // namespace velt
