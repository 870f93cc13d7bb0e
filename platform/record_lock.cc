/*
 * Sets or clears one record lock without waiting, retrying after an interrupting signal and
 * returning other errors.
 */
#include "platform/record_lock.h"

namespace platform {

int SetRecordLock(int fd, LockKind kind, uint64_t offset, uint64_t length) {
  struct flock fl;
  if (!FillRecordLock(&fl, kind, offset, length)) return EINVAL;
  while (RecordLockCall(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace platform
