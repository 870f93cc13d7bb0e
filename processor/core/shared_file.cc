#include "processor/core/shared_file.h"

#include <cstdlib>
#include <new>

#include "platform/file_probe.h"
#include "processor/core/core.h"
#include "processor/core/error_trap.h"

namespace velt {

namespace {

// Runs `op` again after a first attempt that failed with `first`, until it
// succeeds, the trap abandons it (false) or the trap ends the run.
// `name` is the file's DOS name, which the fatal message names when no
// activity is in progress.
template <typename Op>
bool TrappedAgain(Core& core, const std::string& name,
                  const platform::Status& first, Op op) {
  if (core.trap.HandleFailure(first, 0, name) == TrapAction::kAbandon)
    return false;
  for (int attempt = 1;; ++attempt) {
    platform::Status st = op();
    if (st.ok()) return true;
    if (core.trap.HandleFailure(st, attempt, name) == TrapAction::kAbandon)
      return false;
  }
}

// Runs `op` until it succeeds, the trap abandons it (false) or the trap ends
// the run.
template <typename Op>
bool Trapped(Core& core, const std::string& name, Op op) {
  platform::Status st = op();
  return st.ok() || TrappedAgain(core, name, st, op);
}

}  // namespace

std::unique_ptr<SharedFile> SharedFile::Open(Core& core,
                                             const std::string& name,
                                             platform::Access access,
                                             bool create) {
  std::unique_ptr<platform::File> f;
  if (!Trapped(core, name,
               [&] { return core.host.files.Open(name, access, create, &f); }))
    return nullptr;
  return std::unique_ptr<SharedFile>(new SharedFile(core, name, std::move(f)));
}

std::unique_ptr<SharedFile> SharedFile::Create(Core& core,
                                               const std::string& name) {
  std::unique_ptr<platform::File> f;
  if (!Trapped(core, name,
               [&] { return core.host.files.CreateTruncate(name, &f); }))
    return nullptr;
  return std::unique_ptr<SharedFile>(new SharedFile(core, name, std::move(f)));
}

size_t SharedFile::ReadAgain(uint64_t offset, std::span<uint8_t> buf,
                             const platform::Status& first) {
  size_t got = 0;
  if (!TrappedAgain(core_, name_, first,
                    [&] { return file_->ReadAt(offset, buf, &got); }))
    return 0;
  return got;
}

void SharedFile::WriteAgain(uint64_t offset, std::span<const uint8_t> data,
                            const platform::Status& first) {
  TrappedAgain(core_, name_, first,
               [&] { return file_->WriteAt(offset, data); });
}

void SharedFile::WriteAt(uint64_t offset, std::string_view data) {
  WriteAt(offset,
          std::span<const uint8_t>(
              reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

void SharedFile::Append(std::string_view data) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()),
                                 data.size());
  Trapped(core_, name_, [&] { return file_->Append(bytes); });
}

uint64_t SharedFile::Length() {
  uint64_t length = 0;
  Trapped(core_, name_, [&] { return file_->Length(&length); });
  return length;
}

void SharedFile::Truncate(uint64_t length) {
  Trapped(core_, name_, [&] { return file_->Truncate(length); });
}

void SharedFile::Flush() {
  Trapped(core_, name_, [&] { return file_->Sync(); });
}

std::span<uint8_t> SharedFile::MapShared(uint64_t length) {
  uint64_t have = Length();
  if (have < length) {
    // Zeros from the system (calloc), not filled by hand: the duplicate
    // ring's first use writes 400 KB of them.
    size_t size = static_cast<size_t>(length - have);
    std::unique_ptr<uint8_t, decltype(&std::free)> zeros(
        static_cast<uint8_t*>(std::calloc(size, 1)), &std::free);
    if (!zeros) throw std::bad_alloc();
    WriteAt(have, std::span<const uint8_t>(zeros.get(), size));
  }
  return file_->MapShared(length);
}

void SharedFile::Lock(uint64_t offset, uint64_t length) {
  Trapped(core_, name_, [&] { return file_->LockRange(offset, length); });
}

void SharedFile::Unlock(uint64_t offset, uint64_t length) {
  Trapped(core_, name_, [&] { return file_->UnlockRange(offset, length); });
}

bool FileExists(Core& core, const std::string& name) {
  core.trap.probeState = 1;
  int attempt = 0;
  platform::FileProbe probe;
  platform::Status st = platform::ProbeRegularFile(
      core.host.files, name,
      [&](const platform::Status& failed) {
        // A file held by another process is abandoned: absent.
        if (core.trap.HandleFailure(failed, attempt++, name) ==
            TrapAction::kAbandon)
          return false;
        // A missing path turned the probe into 76: asked again, absent.
        return core.trap.probeState != 76;
      },
      &probe);
  core.trap.probeState = 0;
  if (!st.ok() || !probe.regular) return false;
  if (probe.length > 0) return true;
  // An empty file goes, but only the file itself: never through a link,
  // and one that cannot be removed is absent all the same.
  bool removed = false;
  core.host.files.RemoveIfEmpty(name, &removed);
  return false;
}

void DeleteFile(Core& core, const std::string& name) {
  bool removed = false;
  Trapped(core, name, [&] {
    return platform::RemoveFileOrLink(core.host.files, name, &removed);
  });
}

void RenameFile(Core& core, const std::string& from, const std::string& to) {
  Trapped(core, from + " to " + to,
          [&] { return core.host.files.Rename(from, to); });
}

std::string ReadWholeFile(Core& core, const std::string& name) {
  auto f = SharedFile::Open(core, name, platform::Access::kRead, false);
  std::string bytes;
  if (f) {
    bytes.resize(f->Length());
    size_t got = f->ReadAt(
        0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()),
                              bytes.size()));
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

std::vector<std::string> ReadTextLines(Core& core, const std::string& name) {
  return SplitTextLines(ReadWholeFile(core, name));
}

}  // namespace velt
