/*
 * Puts fault injection and a call record in front of a file system, which is either a map in
 * memory or one supplied by the caller. A forwarded operation first goes through Inject, reaches
 * real_ only if that returns Ok, and is then recorded with the code the caller gets. Opening a
 * file wraps the resulting handle, so that reads, writes and locks on it take the same path
 * through the same faults and the same record. Because faults count down as calls match them, the
 * order of calls decides which one fails.
 */
#include "platform/fakes/fake_file_system.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {

namespace {

// Gives both separators and both letter cases one form for comparing. The cast to unsigned char is
// needed because toupper is undefined for negative values other than EOF.
char Fold(char c) {
  if (c == '/') return '\\';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// With "*.LOG" and "A.LOG.LOG" the star first takes "A", the pattern then runs out at the second
// dot, and the star is widened until the last ".LOG" matches.
bool Glob(std::string_view p, std::string_view s) {
  // Iterative wildcard match with backtracking to the last "*".
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || Fold(p[pi]) == Fold(s[si]))) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and tries the rest of the pattern again from
      // there. mark only grows, so the loop ends.
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up here; what is left of the pattern after trailing stars would need more
  // characters, so it must be nothing.
  return pi == p.size();
}

std::string_view LastComponent(std::string_view name) {
  // Separators at the end go first, so "C:\PCB\" gives "PCB" and not an empty name. The colon also
  // cuts: "C:FILE" gives "FILE".
  while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
    name.remove_suffix(1);
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// An open file that consults the owning file system before each operation it forwards, and reports
// the outcome afterwards. It owns the inner file but only refers to the file system.
class FakeFile : public File {
 public:
  FakeFile(FakeFileSystem& fs, std::string name, std::unique_ptr<File> f)
      : fs_(fs), name_(std::move(name)), file_(std::move(f)) {}

  Status ReadAt(uint64_t offset, std::span<uint8_t> buf, size_t* got) override {
    *got = 0;
    // Reads have their own check because a read limit depends on the byte range, not just on the
    // name.
    Status s = fs_.InjectRead(name_, offset, buf.size());
    if (s.ok()) s = file_->ReadAt(offset, buf, got);
    // The length recorded is the size of the buffer, not the count in *got, so a short read at the
    // end of a file still shows the full request.
    Note(FileOp::kRead, s, offset, buf.size());
    return s;
  }
  Status WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
    Status s = fs_.Inject(FileOp::kWrite, name_);
    if (s.ok()) s = file_->WriteAt(offset, data);
    Note(FileOp::kWrite, s, offset, data.size());
    return s;
  }
  // Counted and failed as a write (at the end as it was).
  Status Append(std::span<const uint8_t> data) override {
    // The end is taken before the append, since afterwards it would lie past the new data. Asking
    // file_ directly keeps this out of the kLength faults and the record.
    uint64_t end = 0;
    file_->Length(&end);
    Status s = fs_.Inject(FileOp::kWrite, name_);
    if (s.ok()) s = file_->Append(data);
    Note(FileOp::kWrite, s, end, data.size());
    return s;
  }
  Status Length(uint64_t* length) override {
    Status s = fs_.Inject(FileOp::kLength, name_);
    if (s.ok()) s = file_->Length(length);
    Note(FileOp::kLength, s, 0, 0);
    return s;
  }
  Status Truncate(uint64_t length) override {
    Status s = fs_.Inject(FileOp::kTruncate, name_);
    if (s.ok()) s = file_->Truncate(length);
    Note(FileOp::kTruncate, s, length, 0);
    return s;
  }
  Status Sync() override {
    Status s = fs_.Inject(FileOp::kSync, name_);
    if (s.ok()) s = file_->Sync();
    Note(FileOp::kSync, s, 0, 0);
    return s;
  }
  Status LockRange(uint64_t offset, uint64_t length) override {
    Status s = fs_.Inject(FileOp::kLock, name_);
    if (s.ok()) s = file_->LockRange(offset, length);
    Note(FileOp::kLock, s, offset, length);
    return s;
  }
  Status UnlockRange(uint64_t offset, uint64_t length) override {
    Status s = fs_.Inject(FileOp::kUnlock, name_);
    if (s.ok()) s = file_->UnlockRange(offset, length);
    Note(FileOp::kUnlock, s, offset, length);
    return s;
  }
  // Passed straight through: no fault can fail it and it leaves no record.
  OpenFileInfo Info() const override { return file_->Info(); }

 private:
  void Note(FileOp op, const Status& s, uint64_t offset, uint64_t length) {
    fs_.Record({op, name_, {}, s.code, false, offset, length});
  }

  FakeFileSystem& fs_;
  std::string name_;
  std::unique_ptr<File> file_;
};

}  // namespace

// The files of the in-memory form, under their names exactly as given.
class FakeFileSystem::MemoryFiles : public FileSystem {
 public:
  // The time is what Put gave, or 0 for a file made by Open or CreateTruncate. Writing does not
  // change it.
  struct Node {
    std::string bytes;
    uint32_t mtime = 0;
  };

  // The access mode is ignored here, so a refusal because of it has to come from a fault.
  Status Open(const std::string& name, Access, bool create,
              std::unique_ptr<File>* out) override {
    if (name.empty()) return Status::Fail(kBadFileName);
    if (!files_.count(name)) {
      if (!create) return Status::Fail(kFileNotFound);
      files_[name] = Node{};
    }
    *out = std::make_unique<MemoryFile>(*this, name);
    return Status::Ok();
  }
  Status CreateTruncate(const std::string& name,
                        std::unique_ptr<File>* out) override {
    if (name.empty()) return Status::Fail(kBadFileName);
    // Replaces the whole node, so an existing file loses its time as well as its bytes.
    files_[name] = Node{};
    *out = std::make_unique<MemoryFile>(*this, name);
    return Status::Ok();
  }
  Status Remove(const std::string& name) override {
    return files_.erase(name) ? Status::Ok() : Status::Fail(kFileNotFound);
  }
  Status RemoveIfEmpty(const std::string& name, bool* removed) override {
    *removed = false;
    auto it = files_.find(name);
    if (it == files_.end()) return Status::Fail(kFileNotFound);
    // A file with bytes in it is left alone and the call still succeeds; only *removed tells the
    // two cases apart.
    if (it->second.bytes.empty()) {
      files_.erase(it);
      *removed = true;
    }
    return Status::Ok();
  }
  Status Rename(const std::string& from, const std::string& to) override {
    if (!files_.count(from)) return Status::Fail(kFileNotFound);
    // An existing target is refused, not overwritten. This also refuses renaming a file to its own
    // name.
    if (files_.count(to)) return Status::Fail(kFileExists);
    files_[to] = files_[from];
    files_.erase(from);
    return Status::Ok();
  }
  Status ModifiedTime(const std::string& name, uint32_t* t) override {
    if (name.empty()) return Status::Fail(kBadFileName);
    auto it = files_.find(name);
    if (it == files_.end()) return Status::Fail(kFileNotFound);
    *t = it->second.mtime;
    return Status::Ok();
  }
  Status HostPath(const std::string& name, std::string* out) override {
    *out = name;
    return Status::Ok();
  }

  // Keys compare byte for byte, so "A.TXT" and "a.txt" are two files here although a fault pattern
  // matches both.
  std::map<std::string, Node> files_;

 private:
  // Holds the name and not the node, and looks the bytes up on each call. Two handles on one name
  // therefore see each other's writes.
  class MemoryFile : public File {
   public:
    MemoryFile(MemoryFiles& fs, std::string name)
        : fs_(fs), name_(std::move(name)) {}

    Status ReadAt(uint64_t offset, std::span<uint8_t> buf,
                  size_t* got) override {
      *got = 0;
      const std::string& b = fs_.files_[name_].bytes;
      // Reading at or past the end succeeds with *got at 0. Returning here also keeps the unsigned
      // subtraction below from wrapping. Within the file the count is cut short: 10 bytes read at
      // offset 8 into a buffer of 4 give 2.
      if (offset >= b.size()) return Status::Ok();
      *got = std::min<size_t>(buf.size(), b.size() - offset);
      std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(offset), *got,
                  buf.begin());
      return Status::Ok();
    }
    Status WriteAt(uint64_t offset, std::span<const uint8_t> data) override {
      std::string& b = fs_.files_[name_].bytes;
      // A write past the end fills the gap with zero bytes: 2 bytes at offset 5 of a 3-byte file
      // make it 7 long, with bytes 3 and 4 zero. A write inside the file never shortens it.
      if (b.size() < offset + data.size()) b.resize(offset + data.size(), '\0');
      std::copy(data.begin(), data.end(),
                b.begin() + static_cast<std::ptrdiff_t>(offset));
      return Status::Ok();
    }
    Status Append(std::span<const uint8_t> data) override {
      return WriteAt(fs_.files_[name_].bytes.size(), data);
    }
    Status Length(uint64_t* length) override {
      *length = fs_.files_[name_].bytes.size();
      return Status::Ok();
    }
    Status Truncate(uint64_t length) override {
      // A length beyond the present end makes the file longer, with zero bytes.
      fs_.files_[name_].bytes.resize(length, '\0');
      return Status::Ok();
    }
    Status Sync() override { return Status::Ok(); }
    // Locks exclude nobody in memory; a test gets a lock conflict by adding a fault for kLock.
    Status LockRange(uint64_t, uint64_t) override { return Status::Ok(); }
    Status UnlockRange(uint64_t, uint64_t) override { return Status::Ok(); }

   private:
    MemoryFiles& fs_;
    std::string name_;
  };
};

// real_ is bound to the object memory_ owns, which works because memory_ is declared first and so
// is built first.
FakeFileSystem::FakeFileSystem()
    : memory_(std::make_unique<MemoryFiles>()), real_(*memory_) {}

FakeFileSystem::FakeFileSystem(FileSystem& real) : real_(real) {}

// Defined here, where MemoryFiles is complete, because the unique_ptr needs the full type to
// delete it.
FakeFileSystem::~FakeFileSystem() = default;

void FakeFileSystem::Put(const std::string& name, std::string bytes,
                         uint32_t mtime) {
  // Does nothing in the forwarding form. It goes past the faults and the record, so setting up
  // files does not disturb the counts.
  if (memory_)
    memory_->files_[name] = MemoryFiles::Node{std::move(bytes), mtime};
}

bool FakeFileSystem::Has(const std::string& name) const {
  // False in the forwarding form even when the file exists in the other file system.
  return memory_ && memory_->files_.count(name) != 0;
}

const std::string& FakeFileSystem::Bytes(const std::string& name) {
  // Static, so that the reference returned for an absent file stays valid after the call.
  static const std::string kNone;
  if (!memory_) return kNone;
  auto it = memory_->files_.find(name);
  return it == memory_->files_.end() ? kNone : it->second.bytes;
}

std::vector<std::string> FakeFileSystem::touched() const {
  std::vector<std::string> names;
  for (const Call& c : calls_)
    if (c.op == FileOp::kOpen || c.op == FileOp::kCreateTruncate ||
        c.op == FileOp::kModifiedTime)
      names.push_back(c.name);
  return names;
}

Status FakeFileSystem::InjectRead(const std::string& name, uint64_t offset,
                                  size_t length) {
  // Limits come before the faults, so a read they fail uses up no fault's skip or times. With a
  // limit of 100, 10 bytes at offset 90 pass (100 is not above 100) and 11 bytes fail.
  for (const ReadLimit& limit : readLimits_)
    if (NameMatches(limit.pattern, name) && offset + length > limit.offset)
      return Status::Fail(kDeviceIo);
  return Inject(FileOp::kRead, name);
}

const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::kOpen:
      return "Open";
    case FileOp::kCreateTruncate:
      return "CreateTruncate";
    case FileOp::kRemove:
      return "Remove";
    case FileOp::kRename:
      return "Rename";
    case FileOp::kModifiedTime:
      return "ModifiedTime";
    case FileOp::kKindOf:
      return "KindOf";
    case FileOp::kLinkKindOf:
      return "LinkKindOf";
    case FileOp::kRemoveIfEmpty:
      return "RemoveIfEmpty";
    case FileOp::kHostPath:
      return "HostPath";
    case FileOp::kRead:
      return "ReadAt";
    case FileOp::kWrite:
      return "WriteAt";
    case FileOp::kLength:
      return "Length";
    case FileOp::kTruncate:
      return "Truncate";
    case FileOp::kSync:
      return "Sync";
    case FileOp::kLock:
      return "LockRange";
    case FileOp::kUnlock:
      return "UnlockRange";
  }
  return "?";
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return true;
  bool whole = pattern.find_first_of("\\/") != std::string_view::npos;
  return Glob(pattern, whole ? name : LastComponent(name));
}

Status FakeFileSystem::Inject(FileOp op, const std::string& name) {
  for (Fault& f : faults_) {
    // A fault whose calls are used up stays in the list with times at 0 and is passed over.
    if (f.op != op || f.times == 0 || !NameMatches(f.pattern, name)) continue;
    // A skipped call still goes on to the later faults, any of which may fail it. With skip 2 the
    // first two matching calls lower it to 0 and the third fails.
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    // A negative count is left as it is, which is what makes a fault last without end. Returning
    // at once means that later faults do not count this call.
    if (f.times > 0) --f.times;
    return Status::Fail(f.code, f.detail);
  }
  if (hook_) {
    if (int code = hook_(op, name); code != kOk) return Status::Fail(code);
  }
  return Status::Ok();
}

int FakeFileSystem::Count(FileOp op, std::string_view pattern,
                          bool okOnly) const {
  int n = 0;
  for (const Call& c : calls_)
    if (c.op == op && NameMatches(pattern, c.name) &&
        (!okOnly || c.code == kOk))
      ++n;
  return n;
}

std::vector<std::string> FakeFileSystem::Names(FileOp op) const {
  std::vector<std::string> names;
  for (const Call& c : calls_)
    if (c.op == op && c.code == kOk) names.push_back(c.name);
  return names;
}

std::vector<std::string> FakeFileSystem::Created() const {
  std::vector<std::string> names;
  for (const Call& c : calls_)
    if (c.created && c.code == kOk) names.push_back(c.name);
  return names;
}

bool FakeFileSystem::Exists(const std::string& dosName) {
  uint32_t t;
  // Asks real_ directly, so this inner question is neither failed by a fault nor seen in the
  // record.
  return real_.ModifiedTime(dosName, &t).ok();
}

std::unique_ptr<File> FakeFileSystem::Wrap(const std::string& name,
                                           std::unique_ptr<File> file) {
  if (!file) return nullptr;
  return std::make_unique<FakeFile>(*this, name, std::move(file));
}

Status FakeFileSystem::Open(const std::string& dosName, Access access,
                            bool create, std::unique_ptr<File>* out) {
  // Cleared first, so a failed call leaves the caller with no file and not with an earlier one.
  out->reset();
  Status s = Inject(FileOp::kOpen, dosName);
  bool created = false;
  if (s.ok()) {
    // Must be asked before the open below, which would itself bring the file into being.
    created = create && !Exists(dosName);
    std::unique_ptr<File> f;
    s = real_.Open(dosName, access, create, &f);
    if (s.ok()) *out = Wrap(dosName, std::move(f));
  }
  Record({FileOp::kOpen, dosName, {}, s.code, created && s.ok(), 0, 0});
  return s;
}

Status FakeFileSystem::CreateTruncate(const std::string& dosName,
                                      std::unique_ptr<File>* out) {
  out->reset();
  Status s = Inject(FileOp::kCreateTruncate, dosName);
  bool created = false;
  if (s.ok()) {
    created = !Exists(dosName);
    std::unique_ptr<File> f;
    s = real_.CreateTruncate(dosName, &f);
    if (s.ok()) *out = Wrap(dosName, std::move(f));
  }
  Record(
      {FileOp::kCreateTruncate, dosName, {}, s.code, created && s.ok(), 0, 0});
  return s;
}

Status FakeFileSystem::Remove(const std::string& dosName) {
  Status s = Inject(FileOp::kRemove, dosName);
  if (s.ok()) s = real_.Remove(dosName);
  Record({FileOp::kRemove, dosName, {}, s.code, false, 0, 0});
  return s;
}

Status FakeFileSystem::Rename(const std::string& from, const std::string& to) {
  // Faults and the hook see only the old name; a pattern for the new name does not match this
  // call.
  Status s = Inject(FileOp::kRename, from);
  if (s.ok()) s = real_.Rename(from, to);
  Record({FileOp::kRename, from, to, s.code, false, 0, 0});
  return s;
}

Status FakeFileSystem::ModifiedTime(const std::string& dosName, uint32_t* t) {
  Status s = Inject(FileOp::kModifiedTime, dosName);
  if (s.ok()) s = real_.ModifiedTime(dosName, t);
  Record({FileOp::kModifiedTime, dosName, {}, s.code, false, 0, 0});
  return s;
}

Status FakeFileSystem::KindOf(const std::string& dosName, FileKind* kind) {
  Status s = Inject(FileOp::kKindOf, dosName);
  if (s.ok()) s = real_.KindOf(dosName, kind);
  Record({FileOp::kKindOf, dosName, {}, s.code, false, 0, 0});
  return s;
}

void FakeFileSystem::OnUnmappedDrive(UnmappedDriveHandler handler) {
  if (!memory_) real_.OnUnmappedDrive(std::move(handler));
}

Status FakeFileSystem::LinkKindOf(const std::string& dosName, FileKind* kind) {
  Status s = Inject(FileOp::kLinkKindOf, dosName);
  if (s.ok()) s = real_.LinkKindOf(dosName, kind);
  Record({FileOp::kLinkKindOf, dosName, {}, s.code, false, 0, 0});
  return s;
}

Status FakeFileSystem::RemoveIfEmpty(const std::string& dosName,
                                     bool* removed) {
  *removed = false;
  Status s = Inject(FileOp::kRemoveIfEmpty, dosName);
  if (s.ok()) s = real_.RemoveIfEmpty(dosName, removed);
  // The code is the same whether or not the file went, and Removed() lists only kRemove calls, so
  // a removal made here does not show there.
  Record({FileOp::kRemoveIfEmpty, dosName, {}, s.code, false, 0, 0});
  return s;
}

Status FakeFileSystem::HostPath(const std::string& dosName, std::string* out) {
  Status s = Inject(FileOp::kHostPath, dosName);
  if (s.ok()) s = real_.HostPath(dosName, out);
  Record({FileOp::kHostPath, dosName, {}, s.code, false, 0, 0});
  return s;
}

}  // namespace platform
