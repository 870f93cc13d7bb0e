#include "platform/file_probe.h"

#include <memory>

namespace platform {

namespace {

// Runs `op` until it succeeds, fails with the name's absence, or `retry`
// gives it up.
template <typename Op>
Status Asked(const ProbeRetry& retry, Op op) {
  for (;;) {
    Status st = op();
    if (st.ok() || st.code == kFileNotFound || !retry(st)) return st;
  }
}

}  // namespace

Status ProbeRegularFile(FileSystem& files, const std::string& dosName,
                        const ProbeRetry& retry, FileProbe* out) {
  *out = FileProbe{};
  FileKind kind = FileKind::kRegular;
  Status st = Asked(retry, [&] { return files.LinkKindOf(dosName, &kind); });
  if (st.code == kFileNotFound) return Status::Ok();
  if (!st.ok()) return st;
  if (kind == FileKind::kLink) {
    st = Asked(retry, [&] { return files.KindOf(dosName, &kind); });
    if (st.code == kFileNotFound) return Status::Ok();  // leads nowhere
    if (!st.ok()) return st;
  }
  if (kind != FileKind::kRegular) return Status::Ok();

  std::unique_ptr<File> f;
  st = Asked(retry, [&] {
    Status rw = files.Open(dosName, Access::kReadWrite, false, &f);
    // A file this user may read but not write (another owner, a read-only
    // mount) is there all the same.
    if (rw.code != kAccessError) return rw;
    Status ro = files.Open(dosName, Access::kRead, false, &f);
    return ro.code == kAccessError ? rw : ro;
  });
  if (st.code == kFileNotFound) return Status::Ok();  // gone meanwhile
  if (!st.ok()) return st;
  // Replaced by something else between the look and the open.
  if (f->Info().kind != FileKind::kRegular) return Status::Ok();
  uint64_t length = 0;
  st = Asked(retry, [&] { return f->Length(&length); });
  if (!st.ok()) return st;
  out->regular = true;
  out->length = length;
  return Status::Ok();
}

Status RemoveFileOrLink(FileSystem& files, const std::string& dosName,
                        bool* removed) {
  *removed = false;
  FileKind kind = FileKind::kRegular;
  Status st = files.LinkKindOf(dosName, &kind);
  if (st.code == kFileNotFound) return Status::Ok();
  if (!st.ok()) return st;
  if (kind != FileKind::kRegular && kind != FileKind::kLink)
    return Status::Ok();
  st = files.Remove(dosName);
  // Another process may have removed it between the look and now.
  if (st.code == kFileNotFound) return Status::Ok();
  if (st.ok()) *removed = true;
  return st;
}

}  // namespace platform
