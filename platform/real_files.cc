#include "platform/real_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>

#include "platform/dos_names.h"
#include "platform/errno_codes.h"
#include "platform/lock_table.h"
#include "platform/stat_without_times.h"

namespace platform {

namespace {

constexpr uint64_t kMaxOffset = std::numeric_limits<off_t>::max();

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  return FileKind::kOther;
}

class RealFile : public File {
 public:
  RealFile(int fd, Access access, std::unique_ptr<LockHandle> locks,
           const OpenFileInfo& info)
      : fd_(fd), access_(access), locks_(std::move(locks)), info_(info) {}
  ~RealFile() override {
    if (map_) munmap(map_, mapLength_);
    locks_.reset();  // releases this file's locks
    close(fd_);
  }

  // Reads and writes build their Status once, from a failure code: they are
  // made for every message, and a Status carries a string.
  Status ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* got) override {
    if (int code = Read(offset, buf, got)) return Status::Fail(code);
    return Status::Ok();
  }

  Status WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    if (int code = Write(offset, data)) return Status::Fail(code);
    return Status::Ok();
  }

  Status Append(std::span<const uint8_t> data) override {
    if (access_ == Access::kRead) return Status::Fail(kBadFileMode);
    if (data.empty()) return Status::Ok();
    uint64_t end = 0;
    if (Status s = Length(&end); !s.ok()) return s;
    if (end > kMaxOffset || data.size() > kMaxOffset - end)
      return Status::Fail(kBadRecordNumber);
    if (int code = CheckLocks(LockKind::kWrite, end, data.size()))
      return Status::Fail(code);
    // O_APPEND for this write alone: the kernel finds the end and writes
    // there in one step, which no "length, then write there" can do.
    int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_APPEND) != 0)
      return Status::Fail(CodeFromErrno(errno));
    Status result = Status::Ok();
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = write(fd_, data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        result = Status::Fail(CodeFromErrno(errno));
        break;
      }
      if (n == 0) {
        result = Status::Fail(kDiskFull);
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (fcntl(fd_, F_SETFL, flags) != 0 && result.ok())
      result = Status::Fail(CodeFromErrno(errno));
    return result;
  }

  Status Length(uint64_t* length) override {
    // A regular file's end is found by lseek: one call, which leaves the
    // file's times alone (stat_without_times.h). Every read and write here
    // names its offset, so moving the file position costs nothing.
    // Anything else is measured by its stat.
    if (info_.kind == FileKind::kRegular) {
      off_t end = lseek(fd_, 0, SEEK_END);
      if (end < 0) return Status::Fail(CodeFromErrno(errno));
      *length = static_cast<uint64_t>(end);
      return Status::Ok();
    }
    struct stat st;
    if (FstatWithoutTimes(fd_, &st) != 0)
      return Status::Fail(CodeFromErrno(errno));
    *length = static_cast<uint64_t>(st.st_size);
    return Status::Ok();
  }

  Status Truncate(uint64_t length) override {
    if (access_ == Access::kRead) return Status::Fail(kBadFileMode);
    if (length > kMaxOffset) return Status::Fail(kBadRecordNumber);
    while (ftruncate(fd_, static_cast<off_t>(length)) != 0) {
      if (errno != EINTR) return Status::Fail(CodeFromErrno(errno));
    }
    return Status::Ok();
  }

  Status Sync() override {
    if (map_ && msync(map_, mapLength_, MS_SYNC) != 0)
      return Status::Fail(CodeFromErrno(errno));
    if (fdatasync(fd_) != 0) {
      // Devices and pipes that cannot be synchronised have nothing to commit.
      if (errno == EINVAL || errno == EROFS) return Status::Ok();
      return Status::Fail(CodeFromErrno(errno));
    }
    return Status::Ok();
  }

  std::span<uint8_t> MapShared(uint64_t length) override {
    if (map_) return {map_, length <= mapLength_ ? length : mapLength_};
    off_t end = lseek(fd_, 0, SEEK_END);
    // Past the file's end the memory would fault.
    if (access_ == Access::kRead || length == 0 || end < 0 ||
        static_cast<uint64_t>(end) < length ||
        length > std::numeric_limits<size_t>::max())
      return {};
    void* at = mmap(nullptr, static_cast<size_t>(length),
                    PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (at == MAP_FAILED) return {};
    map_ = static_cast<uint8_t*>(at);
    mapLength_ = static_cast<size_t>(length);
    return {map_, mapLength_};
  }

  Status LockRange(uint64_t offset, uint64_t length) override {
    if (length == 0) return Status::Ok();
    if (!locks_) return Status::Fail(kDeviceUnavailable);
    int err = locks_->Lock(offset, length);
    if (err == EINVAL) return Status::Fail(kBadRecordNumber);
    if (err == EACCES || err == EAGAIN) return Status::Fail(kSharingConflict);
    return Status::Fail(CodeFromErrno(err));
  }

  Status UnlockRange(uint64_t offset, uint64_t length) override {
    if (length == 0) return Status::Ok();
    if (!locks_) return Status::Ok();
    int err = locks_->Unlock(offset, length);
    if (err == EINVAL) return Status::Fail(kBadRecordNumber);
    return Status::Fail(CodeFromErrno(err));
  }

  // What an open file is cannot change: it was asked once, at the open.
  OpenFileInfo Info() const override { return info_; }

 private:
  int Read(uint64_t offset, std::span<uint8_t> buf, size_t* got) {
    *got = 0;
    if (buf.empty()) return kOk;
    if (offset > kMaxOffset || buf.size() > kMaxOffset - offset)
      return kBadRecordNumber;
    if (int code = CheckLocks(LockKind::kRead, offset, buf.size())) return code;
    size_t done = 0;
    while (done < buf.size()) {
      ssize_t n = pread(fd_, buf.data() + done, buf.size() - done,
                        static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return CodeFromErrno(errno);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    *got = done;
    return kOk;
  }

  int Write(uint64_t offset, std::span<const uint8_t> data) {
    if (access_ == Access::kRead) return kBadFileMode;
    if (data.empty()) return kOk;
    if (offset > kMaxOffset || data.size() > kMaxOffset - offset)
      return kBadRecordNumber;
    if (int code = CheckLocks(LockKind::kWrite, offset, data.size()))
      return code;
    // Almost always written whole by the first call; what else can happen
    // is left to the loop, out of the way.
    ssize_t n =
        pwrite(fd_, data.data(), data.size(), static_cast<off_t>(offset));
    if (n == static_cast<ssize_t>(data.size())) return kOk;
    return WriteRest(offset, data, n);
  }

  // Write after a first pwrite that gave `first`.
  [[gnu::noinline]] int WriteRest(uint64_t offset,
                                  std::span<const uint8_t> data,
                                  ssize_t first) {
    size_t done = 0;
    for (ssize_t n = first;;
         n = pwrite(fd_, data.data() + done, data.size() - done,
                    static_cast<off_t>(offset + done))) {
      if (n < 0) {
        if (errno == EINTR) continue;
        return CodeFromErrno(errno);
      }
      if (n == 0) return kDiskFull;
      done += static_cast<size_t>(n);
      if (done >= data.size()) return kOk;
    }
  }

  // A range that another process holds with a conflicting lock is a sharing
  // conflict, reported at once.
  int CheckLocks(LockKind kind, uint64_t offset, uint64_t length) {
    if (!locks_) return kOk;
    bool conflict = false;
    int err = locks_->Test(kind, offset, length, &conflict);
    if (err != 0) {
      // Files that do not take locks (some devices) cannot be held either.
      if (err == EINVAL || err == ENOLCK || err == EBADF) return kOk;
      return CodeFromErrno(err);
    }
    return conflict ? kSharingConflict : kOk;
  }

  int fd_;
  Access access_;
  std::unique_ptr<LockHandle> locks_;  // null: the file takes no locks
  OpenFileInfo info_;
  uint8_t* map_ = nullptr;  // MapShared's memory, unmapped at the close
  size_t mapLength_ = 0;
};

}  // namespace

Status OpenHostFile(const std::string& hostPath, Access access, int flags,
                    std::unique_ptr<File>* out) {
  out->reset();
  int mode = access == Access::kRead ? O_RDONLY : O_RDWR;
  int fd;
  // Opened without waiting, so that a FIFO without a writer (or a device
  // waiting for a carrier) cannot hold the open for ever; reads and writes
  // then wait as usual.
  do {
    fd = open(hostPath.c_str(), mode | flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT && (flags & O_CREAT)) return Status::Fail(kPathNotFound);
    return Status::Fail(CodeFromErrno(err));
  }
  OpenFileInfo info;
  struct stat st;
  if (FstatWithoutTimes(fd, &st) == 0) {
    info.kind = KindOfMode(st.st_mode);
    info.identified = true;
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
  } else {
    info.kind = FileKind::kOther;  // nothing known: not to be read as data
  }
  if (info.kind == FileKind::kDirectory) {
    close(fd);
    return Status::Fail(kAccessError);
  }
  // A regular file never waits, with the flag or without; anything else
  // waits as usual from here on.
  if (info.kind != FileKind::kRegular) {
    int fileFlags = fcntl(fd, F_GETFL);
    if (fileFlags != -1) fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
  }
  std::unique_ptr<LockHandle> locks;
  if (info.identified)
    locks = LockHandle::ForFile(fd, access == Access::kReadWrite, st.st_dev,
                                st.st_ino);
  *out = std::make_unique<RealFile>(fd, access, std::move(locks), info);
  return Status::Ok();
}

std::unique_ptr<FileSystem> MakeRealFileSystem(const Environment& env) {
  return std::make_unique<RealFileSystem>(env);
}

void RealFileSystem::OnUnmappedDrive(UnmappedDriveHandler handler) {
  unmappedDrive_ = std::move(handler);
}

Status RealFileSystem::Map(const std::string& dosName, NameUse use,
                           std::string* path) {
  Status s = MapDosName(dosName, env_, path, use, baseDir_);
  if (s.code == kPathNotFound && unmappedDrive_) {
    if (std::optional<char> letter = UnmappedDriveLetter(dosName, env_)) {
      unsigned bit = 1u << (*letter - 'A');
      // Told once through the handler, so the status says it no more.
      s.detail.clear();
      if (!(drivesReported_ & bit)) {
        drivesReported_ |= bit;
        unmappedDrive_(*letter, dosName);
      }
    }
  }
  return s;
}

Status RealFileSystem::Open(const std::string& dosName, Access access,
                            bool create, std::unique_ptr<File>* out) {
  out->reset();
  std::string path;
  Status s =
      Map(dosName, create ? NameUse::kCreate : NameUse::kExisting, &path);
  if (!s.ok()) return s;
  return OpenHostFile(path, access, create ? O_CREAT : 0, out);
}

Status RealFileSystem::CreateTruncate(const std::string& dosName,
                                      std::unique_ptr<File>* out) {
  out->reset();
  std::string path;
  Status s = Map(dosName, NameUse::kCreate, &path);
  if (!s.ok()) return s;
  return OpenHostFile(path, Access::kReadWrite, O_CREAT | O_TRUNC, out);
}

Status RealFileSystem::Remove(const std::string& dosName) {
  std::string path;
  Status s = Map(dosName, NameUse::kExisting, &path);
  if (!s.ok()) return s;
  if (unlink(path.c_str()) != 0) return Status::Fail(CodeFromErrno(errno));
  return Status::Ok();
}

Status RealFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string fromPath, toPath;
  Status s = Map(from, NameUse::kExisting, &fromPath);
  if (!s.ok()) return s;
  s = Map(to, NameUse::kCreate, &toPath);
  if (!s.ok()) return s;
  struct stat st;
  if (LstatWithoutTimes(toPath.c_str(), &st) == 0)
    return Status::Fail(kFileExists);
  int r = renameat2(AT_FDCWD, fromPath.c_str(), AT_FDCWD, toPath.c_str(),
                    RENAME_NOREPLACE);
  if (r != 0 && (errno == EINVAL || errno == ENOSYS))
    r = rename(fromPath.c_str(), toPath.c_str());  // no RENAME_NOREPLACE here
  if (r != 0) return Status::Fail(CodeFromErrno(errno));
  return Status::Ok();
}

Status RealFileSystem::Stat(const std::string& dosName, struct stat* st,
                            bool noFollow, bool times) {
  std::string path;
  Status s = Map(dosName, NameUse::kExisting, &path);
  if (!s.ok()) return s;
  int r = times      ? stat(path.c_str(), st)
          : noFollow ? LstatWithoutTimes(path.c_str(), st)
                     : StatWithoutTimes(path.c_str(), st);
  if (r != 0) return Status::Fail(CodeFromErrno(errno));
  return Status::Ok();
}

Status RealFileSystem::ModifiedTime(const std::string& dosName, uint32_t* t) {
  struct stat st;
  Status s = Stat(dosName, &st, false, true);
  if (s.ok()) *t = static_cast<uint32_t>(st.st_mtime);
  return s;
}

Status RealFileSystem::KindOf(const std::string& dosName, FileKind* kind) {
  struct stat st;
  Status s = Stat(dosName, &st);
  if (s.ok()) *kind = KindOfMode(st.st_mode);
  return s;
}

Status RealFileSystem::LinkKindOf(const std::string& dosName, FileKind* kind) {
  struct stat st;
  Status s = Stat(dosName, &st, true);
  if (s.ok())
    *kind = S_ISLNK(st.st_mode) ? FileKind::kLink : KindOfMode(st.st_mode);
  return s;
}

Status RealFileSystem::RemoveIfEmpty(const std::string& dosName,
                                     bool* removed) {
  *removed = false;
  std::string path;
  Status s = Map(dosName, NameUse::kExisting, &path);
  if (!s.ok()) return s;
  struct stat st;
  if (LstatWithoutTimes(path.c_str(), &st) != 0)
    return Status::Fail(CodeFromErrno(errno));
  if (!S_ISREG(st.st_mode) || st.st_size != 0) return Status::Ok();
  if (unlink(path.c_str()) != 0) {
    // Gone already: what was asked for is done.
    if (errno == ENOENT) return Status::Ok();
    return Status::Fail(CodeFromErrno(errno));
  }
  *removed = true;
  return Status::Ok();
}

Status RealFileSystem::HostPath(const std::string& dosName, std::string* out) {
  return Map(dosName, NameUse::kAnyPath, out);
}

}  // namespace platform
