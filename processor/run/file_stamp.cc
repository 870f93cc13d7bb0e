/*
 * Takes a stamp in two steps, the modification time by name and then the length through an opened
 * file, and sets present only when both succeed.
 */
#include "processor/run/file_stamp.h"

#include <memory>

#include "processor/core/core.h"
#include "processor/core/shared_file.h"

namespace velt {

FileStamp StampOf(Core& core, const std::string& name) {
  FileStamp stamp;
  for (int attempt = 0;; ++attempt) {
    platform::Status st = core.host.files.ModifiedTime(name, &stamp.modified);
    if (st.ok()) break;
    // A missing file returns without reaching the trap; other failures are retried unless the trap
    // abandons them.
    if (st.code == platform::kFileNotFound ||
        st.code == platform::kPathNotFound ||
        core.trap.HandleFailure(st, attempt) == TrapAction::kAbandon)
      return {};
  }
  std::unique_ptr<SharedFile> f =
      SharedFile::Open(core, name, platform::Access::kRead, false);
  if (!f) return {};
  stamp.present = true;
  stamp.length = f->Length();
  return stamp;
}

}  // namespace velt
