#include "processor/export/work_message_file.h"

#include "common/fields.h"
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
  std::string bytes(header.begin(), header.end());
  for (const std::string& block : textBlocks)
    bytes += common::PadRight(block, kQwkBlockSize);
  file_->WriteAt(static_cast<uint64_t>(nextBlock_ - 1) * kQwkBlockSize, bytes);
  nextBlock_ += static_cast<int64_t>(bytes.size() / kQwkBlockSize);
}

void WorkMessageFile::Close() { file_.reset(); }

}  // namespace velt
