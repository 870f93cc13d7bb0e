#include "platform/record_lock.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace platform {

namespace {

bool Fill(struct flock* fl, LockKind kind, uint64_t offset, uint64_t length) {
  constexpr uint64_t kMax = std::numeric_limits<off_t>::max();
  if (offset > kMax || length > kMax - offset) return false;
  std::memset(fl, 0, sizeof *fl);
  fl->l_type = kind == LockKind::kRead    ? F_RDLCK
               : kind == LockKind::kWrite ? F_WRLCK
                                          : F_UNLCK;
  fl->l_whence = SEEK_SET;
  fl->l_start = static_cast<off_t>(offset);
  fl->l_len = static_cast<off_t>(length);
  fl->l_pid = 0;  // required by the OFD commands
  return true;
}

// The fcntl system call itself, made directly: libc's variadic fcntl spends
// more instructions forwarding its argument than the call takes, and a lock
// test goes before every read and write of a shared file. The kernel sees
// the same call either way.
int LockCall(int fd, int command, struct flock* fl) {
  return static_cast<int>(syscall(SYS_fcntl, fd, command, fl));
}

}  // namespace

int SetRecordLock(int fd, LockKind kind, uint64_t offset, uint64_t length) {
  struct flock fl;
  if (!Fill(&fl, kind, offset, length)) return EINVAL;
  while (LockCall(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int TestRecordLock(int fd, LockKind kind, uint64_t offset, uint64_t length,
                   bool* conflict) {
  *conflict = false;
  struct flock fl;
  if (!Fill(&fl, kind, offset, length)) return EINVAL;
  while (LockCall(fd, F_OFD_GETLK, &fl) != 0) {
    if (errno != EINTR) return errno;
  }
  *conflict = fl.l_type != F_UNLCK;
  return 0;
}

}  // namespace platform
