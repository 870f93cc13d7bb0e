// File access with DOS names and DOS sharing semantics.
//
// Every name handed to this interface is a DOS name (C:\PCB\MAIN\MSGS,
// Messages.dat, ..\WORK\) and is mapped to a host path by MapDosName.
// No open is ever exclusive. Failures come back as the program's failure
// codes (see FailureCode) so that callers can hand them to their error trap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

// Failure codes understood by the processor's error trap. The values are
// the ones shown to the operator ("Error Code 61") and must never change.
enum FailureCode : int {
  kOk = 0,
  kInvalidArgument = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIo = 57,
  kFileExists = 58,
  kDiskFull = 61,
  kPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kSharingConflict = 70,
  kDiskNotReady = 71,
  kMediaError = 72,
  kAccessError = 75,
  kPathNotFound = 76,
};

// The outcome of one file operation. `detail` may carry a sentence for the
// operator (for example which DOSDRIVE_x variable to set); it is empty for
// ordinary failures.
struct Status {
  int code = kOk;
  std::string detail;

  bool ok() const { return code == kOk; }
  static Status Ok() { return {}; }
  static Status Fail(int c, std::string d = {}) { return {c, std::move(d)}; }
};

enum class Access { kRead, kReadWrite };

// What a name or an open file is. Only a regular file holds data a program
// may read to its end: a device or a FIFO may never end or never answer.
// kLink (a symbolic link) comes only from FileSystem::LinkKindOf.
enum class FileKind { kRegular, kDirectory, kOther, kLink };

// What an open file is, and which file: two opens of one file (under two
// names, or through a link) have the same `device` and `inode` when
// `identified`.
struct OpenFileInfo {
  FileKind kind = FileKind::kRegular;
  bool identified = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// An open file. Offsets are bytes from the start of the file.
class File {
 public:
  virtual ~File() = default;

  // Reads up to buf.size() bytes at `offset`; *got receives the number read,
  // which is smaller than requested only at the end of the file. A range held
  // by another process with a conflicting record lock gives kSharingConflict.
  virtual Status ReadAt(uint64_t offset, std::span<uint8_t> buf,
                        size_t* got) = 0;

  // Writes all of `data` at `offset`, growing the file as needed. A full disk
  // gives kDiskFull; a conflicting record lock gives kSharingConflict.
  virtual Status WriteAt(uint64_t offset, std::span<const uint8_t> data) = 0;

  // Writes all of `data` at the end of the file as it is at that moment,
  // in one piece: what other processes append at the same time goes before
  // or after it, never over it. A conflicting record lock on the end gives
  // kSharingConflict.
  virtual Status Append(std::span<const uint8_t> data) = 0;

  // Current length in bytes.
  virtual Status Length(uint64_t* length) = 0;

  // Cuts or extends the file to `length` bytes.
  virtual Status Truncate(uint64_t length) = 0;

  // Commits the file's data to disk (the DOS duplicate-and-close idiom).
  virtual Status Sync() = 0;

  // Holds a write lock on [offset, offset+length) against other processes
  // without waiting; another holder gives kSharingConflict. Unlock releases
  // it. Used to make a test-and-set of a lock field atomic between nodes.
  virtual Status LockRange(uint64_t offset, uint64_t length) = 0;
  virtual Status UnlockRange(uint64_t offset, uint64_t length) = 0;

  // What the open file is. Files that know no more (held in memory) are
  // regular and unidentified.
  virtual OpenFileInfo Info() const { return {}; }

  // The first `length` bytes of the file as memory shared with it: a byte
  // stored there is the file's at once, for every process, and stays when
  // this one is killed, with no call made; Sync commits it to disk. The
  // file must be that long already, its bytes written (so that storing
  // never asks a full disk for a block). Empty when the file cannot be
  // mapped (a read-only open, files held in memory): the caller writes
  // with WriteAt. The memory lives as long as the File.
  virtual std::span<uint8_t> MapShared(uint64_t length) {
    (void)length;
    return {};
  }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens `dosName` for shared access. With `create`, a missing file is
  // created (under the name as written; the directory must exist). A missing
  // directory gives kPathNotFound, a missing file (without `create`)
  // kFileNotFound, refused access kAccessError. The open itself never waits
  // (a FIFO without a writer, a device without a carrier).
  virtual Status Open(const std::string& dosName, Access access, bool create,
                      std::unique_ptr<File>* out) = 0;

  // Creates `dosName` anew, cutting an existing file to length 0.
  virtual Status CreateTruncate(const std::string& dosName,
                                std::unique_ptr<File>* out) = 0;

  // Removes a file. A file that is not there gives kFileNotFound.
  virtual Status Remove(const std::string& dosName) = 0;

  // Renames a file; `to` must not exist.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;

  // Last-write time of a file as seconds since the epoch.
  virtual Status ModifiedTime(const std::string& dosName, uint32_t* t) = 0;

  // What `dosName` names (through symbolic links), found without opening
  // it. A missing name gives kFileNotFound or kPathNotFound. File systems
  // that know no kinds (held in memory) call whatever has a time stamp a
  // regular file.
  virtual Status KindOf(const std::string& dosName, FileKind* kind) {
    uint32_t t;
    Status s = ModifiedTime(dosName, &t);
    if (s.ok()) *kind = FileKind::kRegular;
    return s;
  }

  // What `dosName` itself is: as KindOf, but a symbolic link is not
  // followed and gives kLink (a dangling one too). File systems that know
  // no links follow KindOf.
  virtual Status LinkKindOf(const std::string& dosName, FileKind* kind) {
    return KindOf(dosName, kind);
  }

  // Removes `dosName` only when it is itself a regular file of length 0;
  // a link (never followed), a device, a FIFO, a socket, a directory or a
  // file holding data stays where it is. *removed tells which happened. A
  // name that is not there gives kFileNotFound.
  virtual Status RemoveIfEmpty(const std::string& dosName, bool* removed) = 0;

  // The host path that `dosName` maps to (for handing names to a shell).
  // Components that do not exist yet are kept as written.
  virtual Status HostPath(const std::string& dosName, std::string* out) = 0;

  // Called the first time a name needs a drive letter's DOSDRIVE_x variable
  // that is not set, once per letter for the life of the file system, with
  // the letter (upper case) and the name; every operation counts, existence
  // tests and shell names included. The name is still reported missing
  // (kPathNotFound), but without a `detail` of its own: the handler is the
  // one that tells the operator which variable to set (UnmappedDriveText).
  // An empty handler stops the calls. File systems without drive letters
  // never call it.
  using UnmappedDriveHandler =
      std::function<void(char driveLetter, const std::string& dosName)>;
  virtual void OnUnmappedDrive(UnmappedDriveHandler handler) {}
};

}  // namespace platform
