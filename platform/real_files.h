// The real file system (POSIX, DOS names, fcntl sharing), for mains and the
// in-process tests that work on a temporary directory: DOS names mapped by
// MapDosName, shared opens, OFD record locks (record_lock.h) and errno values
// mapped to failure codes (errno_codes.h).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace platform {

class RealFileSystem : public FileSystem {
 public:
  // `env` supplies the DOSDRIVE_x variables and must outlive this object.
  // Relative names start from `baseDir` (a host path), or from the current
  // directory when it is empty.
  explicit RealFileSystem(const Environment& env, std::string baseDir = {})
      : env_(env), baseDir_(std::move(baseDir)) {}

  void OnUnmappedDrive(UnmappedDriveHandler handler) override;

  Status Open(const std::string& dosName, Access access, bool create,
              std::unique_ptr<File>* out) override;
  Status CreateTruncate(const std::string& dosName,
                        std::unique_ptr<File>* out) override;
  Status Remove(const std::string& dosName) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status ModifiedTime(const std::string& dosName, uint32_t* t) override;
  Status KindOf(const std::string& dosName, FileKind* kind) override;
  Status LinkKindOf(const std::string& dosName, FileKind* kind) override;
  Status RemoveIfEmpty(const std::string& dosName, bool* removed) override;
  Status HostPath(const std::string& dosName, std::string* out) override;

 private:
  // MapDosName, telling the handler of an unset drive variable.
  Status Map(const std::string& dosName, NameUse use, std::string* path);
  // The stat(2) of an existing name, through links, or with `noFollow`
  // its lstat(2).
  Status Stat(const std::string& dosName, struct stat* st,
              bool noFollow = false);

  const Environment& env_;
  std::string baseDir_;
  UnmappedDriveHandler unmappedDrive_;
  uint32_t drivesReported_ = 0;  // bit k: letter 'A' + k told
};

// `env` supplies the DOSDRIVE_x variables and must outlive the result.
std::unique_ptr<FileSystem> MakeRealFileSystem(const Environment& env);

// Opens a host path directly (no DOS name mapping), with the same sharing,
// locking and error rules; for tests and tools. `flags` are open(2) flags
// besides the access mode (for example O_CREAT).
Status OpenHostFile(const std::string& hostPath, Access access, int flags,
                    std::unique_ptr<File>* out);

}  // namespace platform
