// stat(2), lstat(2) and fstat(2) for the file layer's questions that need
// no times: what kind of file a name is, its identity, its length.
//
// Why not stat itself: on Linux a file whose times have been looked at
// gets a fresh, fine-grained time stamp at its next write, and so a write
// to its inode (with a journal entry) at every write after that, where a
// file nobody looked at keeps its coarse stamp and goes unchanged between
// clock ticks. A message base that is checked and written once a message
// would pay that at every message. These ask statx(2) for the type, mode,
// identity and length only, which leaves the times unlooked-at; the
// struct stat they fill holds no times. Internal to the file layer.
#pragma once

#include <sys/stat.h>

namespace platform {

// As stat, lstat and fstat: 0, or -1 with errno set.
int StatWithoutTimes(const char* path, struct stat* st);
int LstatWithoutTimes(const char* path, struct stat* st);
int FstatWithoutTimes(int fd, struct stat* st);

}  // namespace platform
