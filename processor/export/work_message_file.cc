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
  // Built in place in a buffer kept from message to message.
  std::string& bytes = bytes_;
  bytes.resize((1 + textBlocks.size()) * kQwkBlockSize);
  char* to = bytes.data();
  std::memcpy(to, header.data(), kQwkBlockSize);
  for (const std::string& block : textBlocks) {
    to += kQwkBlockSize;
    size_t n = std::min(block.size(), kQwkBlockSize);
    std::memcpy(to, block.data(), n);
    std::memset(to + n, ' ', kQwkBlockSize - n);
  }
  file_->WriteAt(static_cast<uint64_t>(nextBlock_ - 1) * kQwkBlockSize, bytes);
  nextBlock_ += static_cast<int64_t>(bytes.size() / kQwkBlockSize);
}

void WorkMessageFile::Close() { file_.reset(); }

}  // namespace velt
