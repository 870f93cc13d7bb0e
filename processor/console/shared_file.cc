/*
 * Wraps the host's file operations so that failures go to the error trap and not to the caller.
 * The methods hand a lambda to Trapped, which runs it again whenever HandleFailure asks for a
 * retry, so a lambda must be repeatable from its beginning. An abandoned operation yields null,
 * zero or nothing; a failure that ends the run leaves as a thrown RunEnd. FileExists has its own
 * loop because it shares run.probeState with the trap.
 */
#include "processor/console/shared_file.h"

#include "processor/console/error_trap.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

// Runs `op` until it succeeds, the trap abandons it (false) or the trap ends
// the run.
template <typename Op>
bool Trapped(Run& run, Op op) {
  // Counts the failures of this one operation, which the trap needs for its limit on missing
  // paths.
  for (int attempt = 0;; ++attempt) {
    platform::Status st = op();
    if (st.ok()) return true;
    if (HandleFailure(run, st, attempt) == TrapAction::kAbandon) return false;
  }
}

}  // namespace

std::unique_ptr<SharedFile> SharedFile::Open(Run& run, const std::string& name,
                                             platform::Access access,
                                             bool create) {
  std::unique_ptr<platform::File> f;
  if (!Trapped(run, [&] { return run.host.files.Open(name, access, create, &f); }))
    return nullptr;
  return std::unique_ptr<SharedFile>(new SharedFile(run, name, std::move(f)));
}

std::unique_ptr<SharedFile> SharedFile::Create(Run& run,
                                               const std::string& name) {
  std::unique_ptr<platform::File> f;
  if (!Trapped(run, [&] { return run.host.files.CreateTruncate(name, &f); }))
    return nullptr;
  return std::unique_ptr<SharedFile>(new SharedFile(run, name, std::move(f)));
}

size_t SharedFile::ReadAt(uint64_t offset, std::span<uint8_t> buf) {
  size_t got = 0;
  if (!Trapped(run_, [&] { return file_->ReadAt(offset, buf, &got); }))
    return 0;
  return got;
}

void SharedFile::WriteAt(uint64_t offset, std::span<const uint8_t> data) {
  Trapped(run_, [&] { return file_->WriteAt(offset, data); });
}

void SharedFile::WriteAt(uint64_t offset, std::string_view data) {
  WriteAt(offset, std::span<const uint8_t>(
                      reinterpret_cast<const uint8_t*>(data.data()),
                      data.size()));
}

void SharedFile::Append(std::string_view data) { WriteAt(Length(), data); }

size_t SharedFile::ReadRecord(int64_t record, std::span<uint8_t> buf) {
  // Records count from 1 and are as long as the buffer: record 3 with 128 bytes starts at 2 * 128
  // = 256. Record 0 would wrap to a huge offset.
  return ReadAt(static_cast<uint64_t>(record - 1) * buf.size(), buf);
}

void SharedFile::WriteRecord(int64_t record, std::span<const uint8_t> data) {
  WriteAt(static_cast<uint64_t>(record - 1) * data.size(), data);
}

uint64_t SharedFile::Length() {
  uint64_t length = 0;
  Trapped(run_, [&] { return file_->Length(&length); });
  return length;
}

void SharedFile::Flush() {
  Trapped(run_, [&] { return file_->Sync(); });
}

void SharedFile::Lock(uint64_t offset, uint64_t length) {
  Trapped(run_, [&] { return file_->LockRange(offset, length); });
}

void SharedFile::Unlock(uint64_t offset, uint64_t length) {
  Trapped(run_, [&] { return file_->UnlockRange(offset, length); });
}

bool FileExists(Run& run, const std::string& name) {
  std::unique_ptr<platform::File> f;
  // Tells the trap that this is a probe, so a missing path or a sharing conflict is answered at
  // once and not waited for. Every return below has to set it back to 0.
  run.probeState = 1;
  for (int attempt = 0;; ++attempt) {
    // A missing path turned the probe into 76: asked again, it is absent.
    if (run.probeState == 76) {
      run.probeState = 0;
      return false;
    }
    platform::Status st =
        run.host.files.Open(name, platform::Access::kReadWrite, true, &f);
    if (st.code == platform::kAccessError) {
      // A file this user may read but not write (another owner, a
      // read-only mount) is there all the same; a missing one that could
      // not be created is absent.
      platform::Status ro =
          run.host.files.Open(name, platform::Access::kRead, false, &f);
      if (ro.ok()) break;
      if (ro.code == platform::kFileNotFound) {
        run.probeState = 0;
        return false;
      }
    }
    // If reading failed for another reason, the status of the first open goes on to the trap,
    // which ends the run for an access error.
    if (st.ok()) break;
    if (HandleFailure(run, st, attempt) == TrapAction::kAbandon) {
      run.probeState = 0;
      return false;
    }
  }
  uint64_t length = 0;
  // Still part of the probe: a conflict here is abandoned, and the file is reported absent but not
  // deleted.
  bool measured = Trapped(run, [&] { return f->Length(&length); });
  // Cleared before DeleteFile, whose own conflicts are to be retried in the ordinary way.
  run.probeState = 0;
  f.reset();
  // Length decides the answer: an empty file, whether just created or there before, is deleted and
  // counts as absent.
  if (measured && length > 0) return true;
  if (measured) DeleteFile(run, name);
  return false;
}

void DeleteFile(Run& run, const std::string& name) {
  {
    // Opening first lets a conflict be waited out, and creating makes a missing file no error. The
    // inner scope closes the handle before the removal.
    auto f = SharedFile::Open(run, name, platform::Access::kReadWrite, true);
    if (!f) return;
  }
  Trapped(run, [&] {
    platform::Status st = run.host.files.Remove(name);
    // Another process may have removed it between the open and now.
    return st.code == platform::kFileNotFound ? platform::Status::Ok() : st;
  });
}

void RenameFile(Run& run, const std::string& from, const std::string& to) {
  Trapped(run, [&] { return run.host.files.Rename(from, to); });
}

std::string ReadWholeFile(Run& run, const std::string& name) {
  auto f = SharedFile::Open(run, name, platform::Access::kRead, false);
  std::string bytes;
  if (f) {
    bytes.resize(f->Length());
    size_t got = f->ReadAt(0, std::span<uint8_t>(
                                  reinterpret_cast<uint8_t*>(bytes.data()),
                                  bytes.size()));
    // Cut to what was really read, as the file may have become shorter since its length was taken.
    bytes.resize(got);
  }
  return bytes;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  // A DOS editor may end the file with Ctrl-Z; nothing after it counts.
  if (size_t eof = text.find('\x1A'); eof != std::string_view::npos)
    text = text.substr(0, eof);
  std::vector<std::string> lines;
  size_t start = 0;
  // A final line end adds no empty line, but one in between does: "a\r\n\r\nb" gives a, an empty
  // line and b, while "a\r\n" gives only a.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadTextLines(Run& run, const std::string& name) {
  return SplitTextLines(ReadWholeFile(run, name));
}

}  // namespace velt
