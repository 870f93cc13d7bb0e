// Appending N messages to one message base, FAST and SLOW, against the raw
// writes the append must make: per message the message records, the index
// entry and the header (SLOW adds writing and clearing "LOCKED" and the
// three commits). Time per message must not grow with N.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "platform/files.h"
#include "processor/core/core.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_base_writer.h"

namespace velt::bench {
namespace {

constexpr int kBlocks = 3;  // a message of about twenty lines
constexpr const char* kBaseDosName = "MSGS\\MAIN";

// An empty base with room for `n` messages.
void WriteEmptyBase(BenchHost& h, int n) {
  // Both files are written whole, which puts the base back to empty before each iteration. The
  // index has n + 1 entries because message 1 uses entry 1, not entry 0: for n = 100 that is 101
  // entries.
  MessageBaseHeader header;
  BaseRecordBytes rec{};
  EncodeMessageBaseHeader(header, rec);
  h.WriteFile(
      "MSGS/MAIN",
      std::string(reinterpret_cast<const char*>(rec.data()), rec.size()));
  h.WriteFile("MSGS/MAIN.ndx",
              std::string(static_cast<size_t>(n + 1) * kIndexEntrySize, '\0'));
}

std::vector<std::string> TextBlocks() {
  std::string text;
  // The text grows until it covers all the blocks, so each substr below returns a full record.
  for (int line = 1; text.size() < kBlocks * kBaseRecordSize; ++line)
    text += "This is line " + std::to_string(line) + " of the message.\xE3";
  std::vector<std::string> blocks;
  for (int b = 0; b < kBlocks; ++b)
    blocks.push_back(text.substr(b * kBaseRecordSize, kBaseRecordSize));
  return blocks;
}

void AppendMessages(benchmark::State& state, int16_t mode) {
  const int n = static_cast<int>(state.range(0));
  BenchHost h;
  const std::vector<std::string> blocks = TextBlocks();
  MessageToStore model = NetworkMessage(kBaseDosName, "A Sender", "All",
                                        "Re: linear time", blocks, mode);
  model.date = "01-26-93";
  model.time = "10:30";

  for (auto _ : state) {
    state.PauseTiming();
    WriteEmptyBase(h, n);
    // The writer works on this Core, so it is made after it and destroyed before it.
    auto core = std::make_unique<Core>(h.host());
    auto writer = std::make_unique<MessageBaseWriter>(*core);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      // Every append starts from an identical message; the copy is part of the measured time.
      MessageToStore m = model;
      // In a base that starts empty, message numbers follow the loop: the first append must return
      // 1, the second 2.
      if (writer->Append(m) != i + 1) {
        state.SkipWithError("message not stored");
        break;
      }
    }
    // Closing is timed too, so work the writer leaves until then is still counted.
    writer->Close();
    state.PauseTiming();
    writer.reset();
    core.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AppendMessage_Fast(benchmark::State& state) {
  AppendMessages(state, kFastMode);
}
void BM_AppendMessage_Slow(benchmark::State& state) {
  AppendMessages(state, kSlowMode);
}

// The same writes straight through the platform's files: what the disk
// must be given at the least.
void RawWrites(benchmark::State& state, bool slow) {
  const int n = static_cast<int>(state.range(0));
  BenchHost h;
  // One header record and the text records of a message, written in a single call. The contents
  // are the same for every message, since only the size and place of the writes matter here.
  std::vector<uint8_t> records((kBlocks + 1) * kBaseRecordSize, ' ');
  std::array<uint8_t, kIndexEntrySize> entry{0, 0, 0, 0x81};
  BaseRecordBytes header{};
  for (auto _ : state) {
    state.PauseTiming();
    WriteEmptyBase(h, n);
    std::unique_ptr<platform::File> base, index;
    if (!h.files()
             .Open(kBaseDosName, platform::Access::kReadWrite, false, &base)
             .ok() ||
        !h.files()
             .Open(std::string(kBaseDosName) + ".ndx",
                   platform::Access::kReadWrite, false, &index)
             .ok()) {
      state.SkipWithError("base not opened");
      break;
    }
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      // The SLOW order: mark the header and commit it before the message goes in, then clear the
      // mark and commit the index and the base.
      if (slow) {
        base->WriteAt(0, header);
        base->Sync();
      }
      // Record 0 is the base header and each message takes 4 records, so message i = 2 starts at
      // record 9 and its index entry is number 3.
      base->WriteAt(
          static_cast<uint64_t>(1 + i * (kBlocks + 1)) * kBaseRecordSize,
          records);
      index->WriteAt(static_cast<uint64_t>(i + 1) * kIndexEntrySize, entry);
      base->WriteAt(0, header);
      if (slow) {
        base->WriteAt(0, header);
        index->Sync();
        base->Sync();
      }
    }
    state.PauseTiming();
    // The files are closed before the next iteration rewrites them, outside the timed part.
    base.reset();
    index.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_RawWrites_Fast(benchmark::State& state) { RawWrites(state, false); }
void BM_RawWrites_Slow(benchmark::State& state) { RawWrites(state, true); }

// Real time is used because a commit mostly waits for the disk, and CPU time would leave that wait
// out.
#define VELT_MESSAGE_COUNTS(b)    \
  BENCHMARK(b)                    \
      ->Arg(100)                  \
      ->Arg(1000)                 \
      ->Arg(10000)                \
      ->Complexity(benchmark::oN) \
      ->UseRealTime()             \
      ->Unit(benchmark::kMillisecond)

// Each append is registered next to its raw writes, so the output shows the two figures together.
VELT_MESSAGE_COUNTS(BM_AppendMessage_Fast);
VELT_MESSAGE_COUNTS(BM_RawWrites_Fast);
VELT_MESSAGE_COUNTS(BM_AppendMessage_Slow);
VELT_MESSAGE_COUNTS(BM_RawWrites_Slow);

}  // namespace
}  // namespace velt::bench
