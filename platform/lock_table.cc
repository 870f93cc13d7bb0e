/*
 * Gives all handles on one file, identified by device and inode, a single shared descriptor for
 * their record locks. ForFile finds or makes that shared entry, while each handle remembers its
 * own ranges so that its destructor can release them. The table refers to entries weakly, so the
 * last handle to go closes the descriptor.
 */
#include "platform/lock_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

namespace platform {

LockHandle::Shared::~Shared() {
  if (fd >= 0) close(fd);
}

namespace {

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}

std::map<std::pair<dev_t, ino_t>, std::weak_ptr<LockHandle::Shared>>& Table() {
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<LockHandle::Shared>> t;
  return t;
}

}  // namespace

std::unique_ptr<LockHandle> LockHandle::ForFile(int fd, bool writable,
                                                dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> guard(TableMutex());
  auto key = std::make_pair(device, inode);
  std::shared_ptr<Shared> shared = Table()[key].lock();
  if (!shared) {
    shared = std::make_shared<Shared>();
    shared->dev = device;
    shared->ino = inode;
    Table()[key] = shared;
  }
  // Take this File's descriptor as the lock handle when there is none yet,
  // or when it can write and the present one cannot (and holds no lock).
  if (shared->fd < 0 || (writable && !shared->writable && shared->locks == 0)) {
    // The duplicate stays open after the caller closes fd. If duplication fails, a descriptor
    // already present is kept.
    int dup = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (dup >= 0) {
      if (shared->fd >= 0) close(shared->fd);
      shared->fd = dup;
      shared->writable = writable;
    }
  }
  if (shared->fd < 0) return nullptr;
  return std::unique_ptr<LockHandle>(new LockHandle(std::move(shared)));
}

LockHandle::~LockHandle() {
  for (const auto& [offset, length] : held_) {
    SetRecordLock(shared_->fd, LockKind::kUnlock, offset, length);
    --shared_->locks;
  }
  held_.clear();
  std::lock_guard<std::mutex> guard(TableMutex());
  auto key = std::make_pair(shared_->dev, shared_->ino);
  // Must come before the lookup: the entry expires only once no handle shares it.
  shared_.reset();
  auto it = Table().find(key);
  if (it != Table().end() && it->second.expired()) Table().erase(it);
}

int LockHandle::Lock(uint64_t offset, uint64_t length) {
  // A write lock needs a descriptor open for writing, so a read-only one takes a read lock.
  LockKind kind = shared_->writable ? LockKind::kWrite : LockKind::kRead;
  int err = SetRecordLock(shared_->fd, kind, offset, length);
  if (err == 0) {
    held_.emplace_back(offset, length);
    ++shared_->locks;
  }
  return err;
}

int LockHandle::Unlock(uint64_t offset, uint64_t length) {
  int err = SetRecordLock(shared_->fd, LockKind::kUnlock, offset, length);
  // Only an exact offset and length match is forgotten, one entry per call.
  auto it =
      std::find(held_.begin(), held_.end(), std::make_pair(offset, length));
  if (it != held_.end()) {
    held_.erase(it);
    --shared_->locks;
  }
  return err;
}

bool LockHandle::InsideHeld(uint64_t offset, uint64_t length) const {
  for (const auto& [heldOffset, heldLength] : held_) {
    // Subtracting avoids overflow in offset + length. With 100..149 held, 30 bytes at 120 pass (20
    // <= 20), 31 do not (20 > 19).
    if (offset >= heldOffset && length <= heldLength &&
        offset - heldOffset <= heldLength - length)
      return true;
  }
  return false;
}

}  // namespace platform
