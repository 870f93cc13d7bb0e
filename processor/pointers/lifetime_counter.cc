#include "processor/pointers/lifetime_counter.h"

#include <algorithm>
#include <array>

#include "common/fields.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

void Store(Run& run, const std::string& name, int32_t value) {
  auto f = SharedFile::Open(run, name, platform::Access::kReadWrite, true);
  if (!f) return;
  std::array<uint8_t, 4> bytes;
  common::PutInt32LE(bytes, value);
  f->WriteAt(0, std::span<const uint8_t>(bytes));
}

}  // namespace

int32_t LifetimeCountOf(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 4> padded{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()),
              padded.begin());
  return common::GetInt32LE(padded);
}

void ReadLifetimeCounter(Run& run, const std::string& name) {
  if (FileExists(run, name)) {
    auto f = SharedFile::Open(run, name, platform::Access::kRead, false);
    std::array<uint8_t, 4> bytes{};
    size_t got = f ? f->ReadAt(0, bytes) : 0;
    run.lifetimeCount =
        LifetimeCountOf(std::span<const uint8_t>(bytes.data(), got));
  } else {
    run.lifetimeCount = 0;
    Store(run, name, 0);
  }
  run.msgCountFileName = name;
}

void WriteLifetimeCounter(Run& run) {
  if (!run.msgCountFileName.empty())
    Store(run, run.msgCountFileName, run.lifetimeCount);
}

}  // namespace velt
