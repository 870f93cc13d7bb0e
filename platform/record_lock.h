// POSIX record locks of the open-file-description flavour (F_OFD_SETLK,
// F_OFD_GETLK), the one lock kind used by the file layer and by the
// lockholder test tool.
//
// Why OFD locks: they belong to an open file description, not to the
// process, so closing some other descriptor of the same file does not drop
// them (classic fcntl locks vanish then), and F_OFD_GETLK reports locks held
// through any other open file description: another process's classic or OFD
// locks alike. The file layer makes all opens of one file in this process
// share one description for locking (lock_table.h), so that only other
// processes' locks are conflicts.
#pragma once

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace platform {

enum class LockKind { kRead, kWrite, kUnlock };

// Takes or releases a lock on [offset, offset+length) without waiting.
// Returns 0 or an errno value (EAGAIN/EACCES when someone else holds a
// conflicting lock). A length of 0 means "to the end of the file and beyond"
// as with fcntl.
int SetRecordLock(int fd, LockKind kind, uint64_t offset, uint64_t length);

// The lock record for [offset, offset+length); false when the range does
// not fit in off_t.
inline bool FillRecordLock(struct flock* fl, LockKind kind, uint64_t offset,
                           uint64_t length) {
  constexpr uint64_t kMax = std::numeric_limits<off_t>::max();
  if (offset > kMax || length > kMax - offset) return false;
  *fl = {};  // l_pid 0, as the OFD commands require
  fl->l_type = kind == LockKind::kRead    ? F_RDLCK
               : kind == LockKind::kWrite ? F_WRLCK
                                          : F_UNLCK;
  fl->l_whence = SEEK_SET;
  fl->l_start = static_cast<off_t>(offset);
  fl->l_len = static_cast<off_t>(length);
  return true;
}

// The fcntl system call itself, made directly: libc's variadic fcntl spends
// more instructions forwarding its argument than the call takes, and a lock
// test goes before every read and write of a shared file. The kernel sees
// the same call either way.
inline int RecordLockCall(int fd, int command, struct flock* fl) {
#if defined(SYS_fcntl64)
  // Where off_t was widened for 32-bit processors, the call that takes it.
  return static_cast<int>(syscall(SYS_fcntl64, fd, command, fl));
#else
  return static_cast<int>(syscall(SYS_fcntl, fd, command, fl));
#endif
}

// Whether a lock of `kind` on the range would conflict with a lock held
// through another open file. *conflict receives the answer; returns 0 or an
// errno value. (Inline, for the reason above.)
inline int TestRecordLock(int fd, LockKind kind, uint64_t offset,
                          uint64_t length, bool* conflict) {
  *conflict = false;
  struct flock fl;
  if (!FillRecordLock(&fl, kind, offset, length)) return EINVAL;
  while (RecordLockCall(fd, F_OFD_GETLK, &fl) != 0) {
    if (errno != EINTR) return errno;
  }
  *conflict = fl.l_type != F_UNLCK;
  return 0;
}

}  // namespace platform
