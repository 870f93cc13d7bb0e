/*
 * Answers the three stat-like calls through one helper, which asks statx for a few facts and
 * copies them into a struct stat.
 */
#include "platform/stat_without_times.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

int Facts(int dirfd, const char* path, int flags, struct stat* st) {
  struct statx sx;
  if (statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT,
            STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE,
            &sx) != 0) {
    // A kernel without statx: the plain calls, times and all.
    if (errno != ENOSYS) return -1;
    // The caller's flags suit this call too; AT_STATX_SYNC_AS_STAT was added for statx alone.
    return fstatat(dirfd, path, st, flags);
  }
  // Fields not copied below, the times among them, read as zero.
  std::memset(st, 0, sizeof *st);
  st->st_mode = sx.stx_mode;
  st->st_nlink = sx.stx_nlink;
  st->st_ino = sx.stx_ino;
  st->st_size = static_cast<off_t>(sx.stx_size);
  st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  return 0;
}

}  // namespace

int StatWithoutTimes(const char* path, struct stat* st) {
  return Facts(AT_FDCWD, path, 0, st);
}

int LstatWithoutTimes(const char* path, struct stat* st) {
  return Facts(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, st);
}

// AT_EMPTY_PATH makes the call describe fd itself.
int FstatWithoutTimes(int fd, struct stat* st) {
  return Facts(fd, "", AT_EMPTY_PATH, st);
}

}  // namespace platform
