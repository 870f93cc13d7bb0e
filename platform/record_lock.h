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

#include <cstdint>

namespace platform {

enum class LockKind { kRead, kWrite, kUnlock };

// Takes or releases a lock on [offset, offset+length) without waiting.
// Returns 0 or an errno value (EAGAIN/EACCES when someone else holds a
// conflicting lock). A length of 0 means "to the end of the file and beyond"
// as with fcntl.
int SetRecordLock(int fd, LockKind kind, uint64_t offset, uint64_t length);

// Whether a lock of `kind` on the range would conflict with a lock held
// through another open file. *conflict receives the answer; returns 0 or an
// errno value.
int TestRecordLock(int fd, LockKind kind, uint64_t offset, uint64_t length,
                   bool* conflict);

}  // namespace platform
