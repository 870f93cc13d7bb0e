// lockholder <path> <offset> <length> <milliseconds>
//
// Test helper: opens the host file <path> (which must exist) for reading and
// writing, takes a write lock on bytes [offset, offset+length) with the lock
// kind the platform's File uses (OFD record locks, platform/record_lock.h),
// prints "locked\n" on standard output (flushed), holds the lock for
// <milliseconds> (a negative value: until killed), releases it and exits 0.
// A length of 0 locks to the end of the file and beyond.
//
// Exit codes: 1 usage, 2 the file cannot be opened, 3 the range is already
// locked by someone else (the lock is not waited for), 4 another lock error.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/record_lock.h"

namespace {

bool ParseNumber(const char* text, long long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtoll(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  long long offset, length, ms;
  if (argc != 5 || !ParseNumber(argv[2], &offset) ||
      !ParseNumber(argv[3], &length) || !ParseNumber(argv[4], &ms) ||
      offset < 0 || length < 0) {
    std::fprintf(stderr,
                 "usage: lockholder <path> <offset> <length> <milliseconds>\n");
    return 1;
  }
  int fd = open(argv[1], O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "lockholder: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  int err = platform::SetRecordLock(fd, platform::LockKind::kWrite,
                                    static_cast<uint64_t>(offset),
                                    static_cast<uint64_t>(length));
  if (err != 0) {
    std::fprintf(stderr, "lockholder: lock %s: %s\n", argv[1],
                 std::strerror(err));
    return err == EAGAIN || err == EACCES ? 3 : 4;
  }
  std::fputs("locked\n", stdout);
  std::fflush(stdout);
  if (ms < 0) {
    for (;;) pause();
  }
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(ms / 1000);
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
  platform::SetRecordLock(fd, platform::LockKind::kUnlock,
                          static_cast<uint64_t>(offset),
                          static_cast<uint64_t>(length));
  close(fd);
  return 0;
}
