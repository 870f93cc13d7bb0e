/*
 * Loads a four-byte count from a file into a LifetimeCounter and stores it back; creating the file
 * and updating it share one open, write and flush path.
 */
#include "processor/pointers/lifetime_counter.h"

#include <algorithm>
#include <array>

#include "common/fields.h"
#include "processor/core/core.h"
#include "processor/core/shared_file.h"

namespace velt {

namespace {

void Store(Core& core, const std::string& name, int32_t value) {
  auto f = SharedFile::Open(core, name, platform::Access::kReadWrite, true);
  if (!f) return;
  std::array<uint8_t, 4> bytes;
  common::PutInt32LE(bytes, value);
  f->WriteAt(0, std::span<const uint8_t>(bytes));
  f->Flush();
}

}  // namespace

int32_t LifetimeCountOf(std::span<const uint8_t> bytes) {
  // Zero-filled, so a file holding just the bytes 05 01 reads as 0x0105, which is 261.
  std::array<uint8_t, 4> padded{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()),
              padded.begin());
  return common::GetInt32LE(padded);
}

void ReadLifetimeCounter(Core& core, LifetimeCounter& counter,
                         const std::string& name) {
  if (FileExists(core, name)) {
    auto f = SharedFile::Open(core, name, platform::Access::kRead, false);
    std::array<uint8_t, 4> bytes{};
    // A failed open counts as zero bytes read: the count becomes 0 and the existing file is not
    // rewritten here.
    size_t got = f ? f->ReadAt(0, bytes) : 0;
    counter.count =
        LifetimeCountOf(std::span<const uint8_t>(bytes.data(), got));
  } else {
    counter.count = 0;
    Store(core, name, 0);
  }
  // Set last, because a counter with an empty name is never written back.
  counter.fileName = name;
}

void WriteLifetimeCounter(Core& core, const LifetimeCounter& counter) {
  if (!counter.fileName.empty()) Store(core, counter.fileName, counter.count);
}

}  // namespace velt
