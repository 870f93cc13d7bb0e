/*
 * Passes each entry to a SharedFile, opened just for it or held open by another owner, and drops
 * the entry when there is no file.
 */
#include "processor/session/session_logs.h"

namespace velt {

void SharedLogFiles::Append(const std::string& dosName,
                            std::string_view bytes) {
  std::unique_ptr<SharedFile> f =
      SharedFile::Open(core_, dosName, platform::Access::kReadWrite, true);
  if (f) f->Append(bytes);
}

void SharedOpenLog::Append(std::string_view bytes) {
  if (file_) file_->Append(bytes);
}

}  // namespace velt
