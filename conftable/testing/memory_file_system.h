// A file system held in memory for in-process tests of the table writer and
// the converters, with switches that make one kind of operation fail.
// Names are used exactly as given (no DOS name mapping); an empty name is
// refused as the real file system refuses it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace conftable::testing {

// Keeps file contents as strings in one map and hands out File objects that hold just a reference
// to this object and a name. A File looks its bytes up again for each operation, so several Files
// open on one name see each other's writes, and none may outlive the file system. The failure
// switches and the write counter live here too, so they also act on Files that are already open.
class MemoryFileSystem : public platform::FileSystem {
 public:
  struct Node {
    std::string bytes;
    // Comes from Put and moves along with Rename; writing and truncating through a File leave it
    // alone, and a created file starts at 0.
    uint32_t mtime = 0;
  };

  void Put(const std::string& name, std::string bytes, uint32_t mtime = 0) {
    files_[name] = Node{std::move(bytes), mtime};
  }
  bool Has(const std::string& name) const { return files_.count(name) != 0; }
  // Not const, because operator[] adds an empty file when the name is unknown; ask Has first when
  // existence matters.
  const std::string& Bytes(const std::string& name) {
    return files_[name].bytes;
  }

  // Reads of `name` at or past byte `offset` fail with kDeviceIo.
  void FailReadsFrom(const std::string& name, uint64_t offset) {
    // Kept by name apart from the file itself, so it can be set before the file exists; a second
    // call replaces the limit.
    readLimit_[name] = offset;
  }
  // The n-th write (counting from 1, over all files) and every later one
  // fail with kDiskFull.
  void FailWritesFrom(int n) { failWriteFrom_ = n; }
  void FailCreate(const std::string& name) { failCreate_.insert(name); }
  // Every name opened, created or stat-ed, in order.
  const std::vector<std::string>& touched() const { return touched_; }

  platform::Status Open(const std::string& name, platform::Access access,
                        bool create,
                        std::unique_ptr<platform::File>* out) override {
    // Noted before any check, so refused attempts are listed too.
    touched_.push_back(name);
    if (name.empty()) return platform::Status::Fail(platform::kBadFileName);
    if (!Has(name)) {
      if (!create) return platform::Status::Fail(platform::kFileNotFound);
      files_[name] = Node{};
    }
    *out = std::make_unique<MemoryFile>(*this, name);
    return platform::Status::Ok();
  }

  platform::Status CreateTruncate(
      const std::string& name, std::unique_ptr<platform::File>* out) override {
    touched_.push_back(name);
    if (name.empty()) return platform::Status::Fail(platform::kBadFileName);
    // Tested before the node is replaced, so a refused create leaves an existing file's bytes as
    // they were.
    if (failCreate_.count(name))
      return platform::Status::Fail(platform::kAccessError);
    files_[name] = Node{};
    *out = std::make_unique<MemoryFile>(*this, name);
    return platform::Status::Ok();
  }

  platform::Status Remove(const std::string& name) override {
    return files_.erase(name) ? platform::Status::Ok()
                              : platform::Status::Fail(platform::kFileNotFound);
  }

  platform::Status Rename(const std::string& from,
                          const std::string& to) override {
    if (!Has(from)) return platform::Status::Fail(platform::kFileNotFound);
    // Rename never replaces a file; even renaming an existing file to its own name gives
    // kFileExists.
    if (Has(to)) return platform::Status::Fail(platform::kFileExists);
    files_[to] = files_[from];
    files_.erase(from);
    return platform::Status::Ok();
  }

  platform::Status ModifiedTime(const std::string& name, uint32_t* t) override {
    touched_.push_back(name);
    if (name.empty()) return platform::Status::Fail(platform::kBadFileName);
    if (!Has(name)) return platform::Status::Fail(platform::kFileNotFound);
    *t = files_[name].mtime;
    return platform::Status::Ok();
  }

  platform::Status HostPath(const std::string& name,
                            std::string* out) override {
    *out = name;
    return platform::Status::Ok();
  }

 private:
  class MemoryFile : public platform::File {
   public:
    MemoryFile(MemoryFileSystem& fs, std::string name)
        : fs_(fs), name_(std::move(name)) {}

    platform::Status ReadAt(uint64_t offset, std::span<uint8_t> buf,
                            size_t* got) override {
      *got = 0;
      auto limit = fs_.readLimit_.find(name_);
      // The end of the requested range counts, not just its start: with a limit of 80, reading 80
      // bytes at 0 passes and at 1 fails. The file's length plays no part, and nothing is
      // delivered on failure.
      if (limit != fs_.readLimit_.end() && offset + buf.size() > limit->second)
        return platform::Status::Fail(platform::kDeviceIo);
      const std::string& b = fs_.files_[name_].bytes;
      // Reading at or past the end is Ok with 0 bytes, and this return also keeps the unsigned
      // subtraction below from wrapping. A read across the end is Ok but short: 80 bytes at 80 of
      // a 100-byte file give 20, so callers must look at `got`.
      if (offset >= b.size()) return platform::Status::Ok();
      *got = std::min<size_t>(buf.size(), b.size() - offset);
      std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(offset), *got,
                  buf.begin());
      return platform::Status::Ok();
    }
    platform::Status WriteAt(uint64_t offset,
                             std::span<const uint8_t> data) override {
      // Counted before the test, so failed writes count as well and a limit of 2 lets exactly one
      // through. A limit of 0 means no failures. A failing write returns before touching the
      // bytes, so it leaves no partial data.
      ++fs_.writes_;
      if (fs_.failWriteFrom_ > 0 && fs_.writes_ >= fs_.failWriteFrom_)
        return platform::Status::Fail(platform::kDiskFull);
      std::string& b = fs_.files_[name_].bytes;
      // A write past the end fills the gap with zero bytes: 80 bytes at 160 of an empty file make
      // it 240 long.
      if (b.size() < offset + data.size()) b.resize(offset + data.size(), '\0');
      std::copy(data.begin(), data.end(),
                b.begin() + static_cast<std::ptrdiff_t>(offset));
      return platform::Status::Ok();
    }
    // Goes through WriteAt, so it counts towards FailWritesFrom.
    platform::Status Append(std::span<const uint8_t> data) override {
      return WriteAt(fs_.files_[name_].bytes.size(), data);
    }
    platform::Status Length(uint64_t* length) override {
      *length = fs_.files_[name_].bytes.size();
      return platform::Status::Ok();
    }
    // Cuts, or extends with zero bytes; it does not count as a write.
    platform::Status Truncate(uint64_t length) override {
      fs_.files_[name_].bytes.resize(length, '\0');
      return platform::Status::Ok();
    }
    platform::Status Sync() override { return platform::Status::Ok(); }
    // Locks are granted whatever the range, so a lock conflict cannot be tested with this class.
    platform::Status LockRange(uint64_t, uint64_t) override {
      return platform::Status::Ok();
    }
    platform::Status UnlockRange(uint64_t, uint64_t) override {
      return platform::Status::Ok();
    }

   private:
    MemoryFileSystem& fs_;
    std::string name_;
  };

  std::map<std::string, Node> files_;
  std::map<std::string, uint64_t> readLimit_;
  std::set<std::string> failCreate_;
  std::vector<std::string> touched_;
  int failWriteFrom_ = 0;
  int writes_ = 0;
};

}  // namespace conftable::testing
