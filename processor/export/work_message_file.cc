#include "processor/export/work_message_file.h"

#include <algorithm>
#include <cstring>

#include "processor/core/shared_file.h"
#include "processor/stores/qwk_packet.h"

namespace velt {

WorkMessageFile::WorkMessageFile(Core& core, const std::string& name)
    : file_(SharedFile::Open(core, name, platform::Access::kReadWrite, true)) {
  if (file_) nextBlock_ = NextQwkBlock(file_->Length());
}

WorkMessageFile::~WorkMessageFile() = default;

void WorkMessageFile::WritePacketHeader(std::string_view hostId) {
  QwkBlock block = ReplyPacketHeader(hostId);
  AppendMessage(block, {});
}

void WorkMessageFile::AppendMessage(const QwkBlock& header,
                                    std::span<const std::string> textBlocks) {
  if (!file_) return;
  // Built in place in a buffer kept from message to message, which only
  // grows: nothing of it is cleared first, every byte written is set here.
  const size_t size = (1 + textBlocks.size()) * kQwkBlockSize;
  if (bytes_.size() < size) bytes_.resize(size);
  uint8_t* to = bytes_.data();
  std::memcpy(to, header.data(), kQwkBlockSize);
  for (const std::string& block : textBlocks) {
    to += kQwkBlockSize;
    if (block.size() >= kQwkBlockSize) {
      // A whole block, as the text steps make them: one copy of known size.
      std::memcpy(to, block.data(), kQwkBlockSize);
      continue;
    }
    std::memcpy(to, block.data(), block.size());
    std::memset(to + block.size(), ' ', kQwkBlockSize - block.size());
  }
  file_->WriteAt(static_cast<uint64_t>(nextBlock_ - 1) * kQwkBlockSize,
                 std::span<const uint8_t>(bytes_.data(), size));
  nextBlock_ += static_cast<int64_t>(size / kQwkBlockSize);
}

void WorkMessageFile::Close() { file_.reset(); }

}  // namespace velt
