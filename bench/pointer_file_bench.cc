// The pointer file over many conferences: committing every conference's
// totals, the pointer check against every base, and OpenHostState growing
// a pointer file (or making a new one, which tops every conference).
#include <benchmark/benchmark.h>

#include <cctype>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "conftable/conference_entry.h"
#include "platform/files.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/check_pointers.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/conference_totals.h"
#include "processor/pointers/host_state.h"
#include "processor/pointers/pointer_record.h"
#include "processor/run/run_state.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"

namespace velt::bench {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// VELTCONF naming MSGS\Cn for each of `count` conferences, and each base
// with highest 100 and lowest 1. With `lowerCaseFiles` the files on disk
// are named in lower case, as a board copied from another system may have
// them: every name is then found by its case-insensitive match.
void WriteBoard(BenchHost& h, int count, bool lowerCaseFiles = false) {
  std::string table;
  MessageBaseHeader header;
  header.HighestMsg = 100;
  header.LowestMsg = 1;
  header.ActiveMsgs = 100;
  BaseRecordBytes rec{};
  EncodeMessageBaseHeader(header, rec);
  std::string headerBytes(reinterpret_cast<const char*>(rec.data()),
                          rec.size());
  std::string index(1000 * kIndexEntrySize, '\0');
  std::string dir = lowerCaseFiles ? "msgs/" : "MSGS/";
  for (int n = 0; n < count; ++n) {
    std::string name = "C" + std::to_string(n);
    conftable::EntryBytes entry =
        conftable::EncodeConferenceEntry(conftable::BuildConferenceEntry(
            "CONF" + std::to_string(n), "MSGS\\" + name, 0, true, false));
    table.append(entry.begin(), entry.end());
    std::string file = lowerCaseFiles ? Lower(name) : name;
    h.WriteFile(dir + file, headerBytes);
    h.WriteFile(dir + file + (lowerCaseFiles ? ".ndx" : ".NDX"), index);
  }
  h.WriteFile("VELTCONF", table);
}

std::string PointerRecords(int count) {
  std::string records;
  for (int n = 0; n < count; ++n) {
    PointerRecord r = NewPointerRecord("CONF" + std::to_string(n));
    r.LastMessage = 50;
    PointerRecordBytes bytes = EncodePointerRecord(r);
    records.append(bytes.begin(), bytes.end());
  }
  return records;
}

// A Run as start-up and the configuration leave it: every conference
// exchanged with the host.
std::unique_ptr<Run> BoardRun(BenchHost& h, int count) {
  auto run = std::make_unique<Run>(h.host());
  run->confTableName = "VELTCONF";
  run->confCount = static_cast<int16_t>(count);
  run->cmdWord = "EXPORT";
  run->hostId = "MYHUB";
  run->cfgFile = ".\\MYHUB.CFG";
  run->config.maps.confMap.assign(static_cast<size_t>(count) + 1, -1);
  for (int n = 0; n < count; ++n)
    run->config.maps.confMap[n] = static_cast<int16_t>(n + 1);
  run->config.maps.maxLocal = static_cast<int16_t>(count - 1);
  run->config.settings.netUserFile = "NONE";
  return run;
}

std::unique_ptr<Run> OpenedRun(BenchHost& h, int count) {
  auto run = BoardRun(h, count);
  OpenConferenceTable(run->core, run->hostFiles, run->confTableName,
                      run->confCount);
  run->hostFiles.pointerFile = SharedFile::Open(
      run->core, "MYHUB.PTR", platform::Access::kReadWrite, false);
  return run;
}

#define VELT_CONFERENCE_COUNTS(b) \
  BENCHMARK(b)                    \
      ->Arg(10)                   \
      ->Arg(500)                  \
      ->Arg(5000)                 \
      ->Complexity(benchmark::oN) \
      ->UseRealTime()             \
      ->Unit(benchmark::kMicrosecond)

void BM_CommitConferenceTotals(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchHost h;
  WriteBoard(h, count);
  h.WriteFile("MYHUB.PTR", PointerRecords(count));
  auto run = OpenedRun(h, count);
  for (auto _ : state)
    for (int n = 0; n < count; ++n)
      CommitConferenceTotals(run->hostFiles, n, 60, 1, 2, 1);
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
VELT_CONFERENCE_COUNTS(BM_CommitConferenceTotals);

void CheckAll(benchmark::State& state, bool lowerCaseFiles) {
  const int count = static_cast<int>(state.range(0));
  BenchHost h;
  WriteBoard(h, count, lowerCaseFiles);
  h.WriteFile("MYHUB.PTR", PointerRecords(count));
  if (lowerCaseFiles) BenchHost::LeaveDirectoriesAlone();
  auto run = OpenedRun(h, count);
  for (auto _ : state)
    CheckPointers(run->core, run->hostFiles, run->config.maps, run->hostId);
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_CheckPointers(benchmark::State& state) { CheckAll(state, false); }
void BM_CheckPointers_LowerCaseFiles(benchmark::State& state) {
  CheckAll(state, true);
}
VELT_CONFERENCE_COUNTS(BM_CheckPointers);
VELT_CONFERENCE_COUNTS(BM_CheckPointers_LowerCaseFiles);

// `firstRecords` records in the pointer file before the run; with none the
// file is missing and made new.
void OpenState(benchmark::State& state, int firstRecords) {
  const int count = static_cast<int>(state.range(0));
  BenchHost h;
  WriteBoard(h, count);
  const std::string start = PointerRecords(firstRecords);
  for (auto _ : state) {
    state.PauseTiming();
    if (firstRecords > 0)
      h.WriteFile("MYHUB.PTR", start);
    else
      h.files().Remove("MYHUB.PTR");
    auto run = BoardRun(h, count);
    state.ResumeTiming();
    OpenHostState(run->core, run->hostFiles, run->config.settings,
                  run->config.maps, run->Request());
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_OpenHostState_Grow(benchmark::State& state) { OpenState(state, 1); }
void BM_OpenHostState_New(benchmark::State& state) { OpenState(state, 0); }
VELT_CONFERENCE_COUNTS(BM_OpenHostState_Grow);
VELT_CONFERENCE_COUNTS(BM_OpenHostState_New);

}  // namespace
}  // namespace velt::bench
