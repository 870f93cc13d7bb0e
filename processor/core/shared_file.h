// Files opened for shared access whose failures go through the error trap.
//
// Every operation here either succeeds, is retried by the trap (sharing
// conflicts), or ends the run; none returns an error code. The one
// exception is an abandoned operation, which only existence tests meet.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace velt {

struct Core;

class SharedFile {
 public:
  // Opens `name` for shared access (created when absent and `create`).
  // Returns null only when the trap abandoned the open.
  static std::unique_ptr<SharedFile> Open(Core& core, const std::string& name,
                                          platform::Access access, bool create);
  // Creates `name` anew (length 0).
  static std::unique_ptr<SharedFile> Create(Core& core,
                                            const std::string& name);

  // Reads up to buf.size() bytes at `offset`; returns the count read (short
  // at the end of the file).
  // (Inline, the first attempt only: reads and writes are made for every
  // message, and only a failure goes on to the trap's loop.)
  size_t ReadAt(uint64_t offset, std::span<uint8_t> buf) {
    size_t got = 0;
    platform::Status st = file_->ReadAt(offset, buf, &got);
    return st.ok() ? got : ReadAgain(offset, buf, st);
  }
  void WriteAt(uint64_t offset, std::span<const uint8_t> data) {
    platform::Status st = file_->WriteAt(offset, data);
    if (!st.ok()) WriteAgain(offset, data, st);
  }
  void WriteAt(uint64_t offset, std::string_view data);
  // Writes at the true end of the file in one piece, so that lines other
  // processes append to the same log at the same moment are never written
  // over.
  void Append(std::string_view data);

  // Records numbered from 1, each as long as the buffer given.
  size_t ReadRecord(int64_t record, std::span<uint8_t> buf) {
    return ReadAt(static_cast<uint64_t>(record - 1) * buf.size(), buf);
  }
  void WriteRecord(int64_t record, std::span<const uint8_t> data) {
    WriteAt(static_cast<uint64_t>(record - 1) * data.size(), data);
  }

  uint64_t Length();
  // Cuts the file to `length` bytes.
  void Truncate(uint64_t length);
  // Commits the file's buffers to disk (FlushHandle).
  void Flush();
  // Holds a write lock on a byte range against other processes; a conflict
  // goes to the trap's one-second retry.
  void Lock(uint64_t offset, uint64_t length);
  void Unlock(uint64_t offset, uint64_t length);

  // The file's first `length` bytes as memory shared with the file
  // (platform::File::MapShared), its missing bytes written as zeros first
  // (through the trap: a full disk says so here, never while storing).
  // Empty when the file cannot be mapped: write with WriteAt then.
  std::span<uint8_t> MapShared(uint64_t length);

  const std::string& name() const { return name_; }

 private:
  SharedFile(Core& core, std::string name, std::unique_ptr<platform::File> f)
      : core_(core), name_(std::move(name)), file_(std::move(f)) {}

  // A read or write whose first attempt failed with `first`, through the
  // trap.
  size_t ReadAgain(uint64_t offset, std::span<uint8_t> buf,
                   const platform::Status& first);
  void WriteAgain(uint64_t offset, std::span<const uint8_t> data,
                  const platform::Status& first);

  Core& core_;
  std::string name_;
  std::unique_ptr<platform::File> file_;
};

// Present only when it is a regular file (itself or behind a link) with a
// length above 0. Nothing is created. An empty file is deleted, but only
// the file itself: one behind a link stays, and so does the link. A device,
// FIFO, socket or directory, a dangling link, a missing directory and a
// file held by another process all read as absent, silently, and stay.
bool FileExists(Core& core, const std::string& name);

// Deletes a regular file, or a link itself (never what it points at); a
// device, FIFO, socket or directory is left alone. A name that is not
// there is no error, and nothing is created.
void DeleteFile(Core& core, const std::string& name);

// Renames a file through the trap.
void RenameFile(Core& core, const std::string& from, const std::string& to);

// Every byte of a file (none when the trap abandoned the open).
std::string ReadWholeFile(Core& core, const std::string& name);

// The lines of a text (CR LF or LF line ends, a final Ctrl-Z and what
// follows dropped).
std::vector<std::string> SplitTextLines(std::string_view text);

// SplitTextLines of a file's bytes.
std::vector<std::string> ReadTextLines(Core& core, const std::string& name);

}  // namespace velt
