/*
 * Opens files by DOS name through the platform layer, reads them into strings and words the
 * failures. ReadFileStart does the actual reading, and ReadWholeFile is the same call without a
 * limit. Failures come back as a status, which FailureText turns into a phrase for the sysop.
 */
#include "utilities/shared/tool_files.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace utility {

platform::Status ReadFileStart(platform::FileSystem& files,
                               const std::string& dosName, uint64_t most,
                               std::string* bytes) {
  std::unique_ptr<platform::File> f;
  platform::Status st = files.Open(dosName, platform::Access::kRead, false, &f);
  if (!st.ok()) return st;
  // The kind is checked on the opened file, before its length is asked for or a byte is read.
  if (f->Info().kind != platform::FileKind::kRegular)
    return platform::Status::Fail(platform::kAccessError, "not a regular file");
  uint64_t length = 0;
  st = f->Length(&length);
  if (!st.ok()) return st;
  // Sized to the smaller of the two: a 10-byte file with a limit of 4 gives a 4-byte buffer, a
  // 3-byte file one of 3.
  bytes->assign(static_cast<size_t>(std::min(length, most)), '\0');
  size_t got = 0;
  st = f->ReadAt(0,
                 std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes->data()),
                                    bytes->size()),
                 &got);
  // Drops the zero bytes that the read did not fill, for example when the file shrank after its
  // length was taken. This also happens when the read fails, so callers must check the status
  // before using the bytes.
  bytes->resize(got);
  return st;
}

platform::Status ReadWholeFile(platform::FileSystem& files,
                               const std::string& dosName, std::string* bytes) {
  return ReadFileStart(files, dosName, UINT64_MAX, bytes);
}

std::string FailureText(const platform::Status& status) {
  // The platform's own sentence is more exact than the code and so comes first.
  if (!status.detail.empty()) return status.detail;
  switch (status.code) {
    case platform::kFileNotFound:
      return "not found";
    case platform::kPathNotFound:
      return "its folder does not exist";
    case platform::kAccessError:
      return "access denied";
    case platform::kSharingConflict:
      return "held by another process";
    case platform::kBadFileName:
      return "not a usable file name";
    default:
      return "error code " + std::to_string(status.code);
  }
}

std::optional<platform::FileKind> KindOfName(platform::FileSystem& files,
                                             const std::string& dosName,
                                             std::string* why) {
  platform::FileKind kind;
  platform::Status st = files.KindOf(dosName, &kind);
  // *why is written only on failure; on success it keeps what it held.
  if (st.ok()) return kind;
  if (why) *why = FailureText(st);
  return std::nullopt;
}

}  // namespace utility
