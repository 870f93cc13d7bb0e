// The process's record locks, kept per file (device and inode).
//
// Every open of one file in this process locks and tests locks through one
// shared open file description, the "lock handle", so that:
//   - only other processes' locks count as conflicts (never a lock this
//     process took through another open of the same file), and
//   - closing some other descriptor of the file drops nothing (the
//     weakness of classic per-process fcntl locks).
// A File's own locks are released when that File is closed, as DOS does
// when a handle with locks is closed. Internal to the file layer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/record_lock.h"

namespace platform {

class LockHandle {
 public:
  // Joins (or starts) the lock handle of the file open on `fd`, which is the
  // file `device`, `inode`.
  static std::unique_ptr<LockHandle> ForFile(int fd, bool writable,
                                             dev_t device, ino_t inode);
  ~LockHandle();

  LockHandle(const LockHandle&) = delete;
  LockHandle& operator=(const LockHandle&) = delete;

  // Non-blocking: 0 or an errno value (EAGAIN/EACCES: another process holds
  // a conflicting lock).
  int Lock(uint64_t offset, uint64_t length);
  int Unlock(uint64_t offset, uint64_t length);
  // Whether another process holds a lock that conflicts with reading
  // (kRead) or writing (kWrite) the range. (Inline: asked before every
  // read and write.)
  int Test(LockKind kind, uint64_t offset, uint64_t length, bool* conflict) {
    // Inside a write lock of this File's no other process can hold
    // anything, so the reads and writes made under a lock need not ask the
    // kernel.
    if (!held_.empty() && shared_->writable && InsideHeld(offset, length)) {
      *conflict = false;
      return 0;
    }
    return TestRecordLock(shared_->fd, kind, offset, length, conflict);
  }

  // One per file, shared by its LockHandles.
  struct Shared {
    dev_t dev;
    ino_t ino;
    int fd = -1;            // the lock handle: a duplicate of one File's fd
    bool writable = false;  // write locks need a descriptor open for writing
    int locks = 0;          // ranges held through it by all Files
    ~Shared();
  };

 private:
  bool InsideHeld(uint64_t offset, uint64_t length) const;

  explicit LockHandle(std::shared_ptr<Shared> shared)
      : shared_(std::move(shared)) {}

  std::shared_ptr<Shared> shared_;
  std::vector<std::pair<uint64_t, uint64_t>> held_;  // this File's locks
};

}  // namespace platform
