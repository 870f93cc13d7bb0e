// The tests' one fake file system. It keeps its files in memory, or
// forwards to another file system (in tests the real one in a temporary
// directory); either way it can make chosen operations fail, and it
// records every call.
//
//   FakeFileSystem memory;                 // files in memory, names exact
//   memory.Put("CNAMES", bytes);
//
//   RealFileSystem real(env);
//   FakeFileSystem files(real);
//   files.FailNext(FileOp::kWrite, "MYHUB.MSG", kSharingConflict, 3);
//   files.FailAlways(FileOp::kWrite, "*", kDiskFull);      // disk full
//   files.FailAlways(FileOp::kOpen, "C:\\PCB\\MSGS", kPathNotFound);
//   ...
//   EXPECT_EQ(files.Count(FileOp::kOpen, "ERROR.LOG"), 1);
//
// Name patterns (also used by Count and Names): compared without regard to
// case, with "\" and "/" alike; "*" matches any run of characters and "?"
// one. A pattern without a separator is matched against the last component
// of the name ("ERROR.LOG" matches "C:\PCB\ERROR.LOG"), one with a separator
// against the whole name. "" and "*" match every name.
//
// Operations on an open file are matched against the name it was opened
// with. A failing operation is not forwarded (nothing happens on disk).
// Files handed out refer to this object and must not outlive it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

enum class FileOp {
  // FileSystem operations.
  kOpen,
  kCreateTruncate,
  kRemove,
  kRename,
  kModifiedTime,
  kKindOf,
  kLinkKindOf,
  kRemoveIfEmpty,
  kHostPath,
  // Operations on an open file.
  kRead,
  kWrite,
  kLength,
  kTruncate,
  kSync,
  kLock,
  kUnlock,
};

const char* FileOpName(FileOp op);

// True when `name` matches `pattern` by the rules above.
bool NameMatches(std::string_view pattern, std::string_view name);

class FakeFileSystem : public FileSystem {
 public:
  // Files held in memory: names are used exactly as given (no DOS name
  // mapping); an empty name is refused as the real file system refuses it.
  FakeFileSystem();
  // Every call forwarded to `real`.
  explicit FakeFileSystem(FileSystem& real);
  ~FakeFileSystem() override;

  // ---- The files in memory (the first form only).
  void Put(const std::string& name, std::string bytes, uint32_t mtime = 0);
  bool Has(const std::string& name) const;
  // The bytes of `name` (empty when there is no such file).
  const std::string& Bytes(const std::string& name);

  // ---- Faults. The first fault (in the order added) that matches a call
  // and still has calls left decides its failure.
  struct Fault {
    FileOp op;
    std::string pattern;  // name pattern
    int code;             // failure code returned
    int times = -1;       // failing calls left; -1 = without end
    int skip = 0;         // matching calls let through first
    std::string detail;   // Status::detail returned
  };
  void Add(Fault fault) { faults_.push_back(std::move(fault)); }
  // The next `times` matching calls fail with `code`.
  void FailNext(FileOp op, std::string pattern, int code, int times = 1) {
    Add({op, std::move(pattern), code, times, 0, {}});
  }
  // Every matching call fails with `code`.
  void FailAlways(FileOp op, std::string pattern, int code) {
    Add({op, std::move(pattern), code, -1, 0, {}});
  }
  // Calls 1..skip pass, then `times` calls fail (the (skip+1)-th call on).
  void FailAfter(FileOp op, std::string pattern, int skip, int code,
                 int times = -1) {
    Add({op, std::move(pattern), code, times, skip, {}});
  }
  // Every write fails with disk full (61).
  void DiskFull() { FailAlways(FileOp::kWrite, "", kDiskFull); }
  // The n-th write (counting from 1, over all files) and every later one
  // fail with disk full.
  void FailWritesFrom(int n) {
    FailAfter(FileOp::kWrite, "", n - 1, kDiskFull);
  }
  // Creating a file anew under `pattern` is refused (75).
  void FailCreate(std::string pattern) {
    FailAlways(FileOp::kCreateTruncate, std::move(pattern), kAccessError);
  }
  // Reads of names matching `pattern` that reach past byte `offset` fail
  // with a device error (57).
  void FailReadsFrom(std::string pattern, uint64_t offset) {
    readLimits_.push_back({std::move(pattern), offset});
  }
  // Called for each call not failed by a fault: a non-zero result is the
  // failure code to return (for conditions the table cannot say).
  void SetHook(std::function<int(FileOp, const std::string& name)> hook) {
    hook_ = std::move(hook);
  }
  // Drops every fault and the hook (the record stays).
  void ClearFaults() {
    faults_.clear();
    hook_ = nullptr;
  }

  // ---- The record of calls.
  struct Call {
    FileOp op;
    std::string name;  // for kRename: the old name (`to` holds the new one)
    std::string to;
    int code;         // what the call returned
    bool created;     // kOpen/kCreateTruncate: the file did not exist before
    uint64_t offset;  // kRead/kWrite/kTruncate/kLock/kUnlock
    uint64_t length;  // bytes asked for / written / locked
  };
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Calls of `op` on names matching `pattern`; `okOnly` counts only calls
  // that succeeded.
  int Count(FileOp op, std::string_view pattern = "",
            bool okOnly = false) const;
  // The names of the calls of `op` that succeeded, in order.
  std::vector<std::string> Names(FileOp op) const;
  // Names that successful opens and creations brought into being.
  std::vector<std::string> Created() const;
  std::vector<std::string> Opened() const { return Names(FileOp::kOpen); }
  std::vector<std::string> Removed() const { return Names(FileOp::kRemove); }
  // Every name opened, created or asked for its time, in order, whatever
  // came of it.
  std::vector<std::string> touched() const;

  // ---- FileSystem.
  Status Open(const std::string& dosName, Access access, bool create,
              std::unique_ptr<File>* out) override;
  Status CreateTruncate(const std::string& dosName,
                        std::unique_ptr<File>* out) override;
  Status Remove(const std::string& dosName) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status ModifiedTime(const std::string& dosName, uint32_t* t) override;
  Status KindOf(const std::string& dosName, FileKind* kind) override;
  Status LinkKindOf(const std::string& dosName, FileKind* kind) override;
  Status RemoveIfEmpty(const std::string& dosName, bool* removed) override;
  Status HostPath(const std::string& dosName, std::string* out) override;
  // Forwarded (the files in memory have no drive letters).
  void OnUnmappedDrive(UnmappedDriveHandler handler) override;

  // Used by the files this hands out.
  Status Inject(FileOp op, const std::string& name);
  Status InjectRead(const std::string& name, uint64_t offset, size_t length);
  void Record(Call call) { calls_.push_back(std::move(call)); }

 private:
  bool Exists(const std::string& dosName);
  std::unique_ptr<File> Wrap(const std::string& name,
                             std::unique_ptr<File> file);

  struct ReadLimit {
    std::string pattern;
    uint64_t offset;
  };
  class MemoryFiles;

  std::unique_ptr<MemoryFiles> memory_;  // the first form only
  FileSystem& real_;
  std::vector<Fault> faults_;
  std::vector<ReadLimit> readLimits_;
  std::function<int(FileOp, const std::string&)> hook_;
  std::vector<Call> calls_;
};

}  // namespace platform
