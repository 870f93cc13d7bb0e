// Reading a host configuration file of many lines (CONVERT and TCAN lines
// mostly), and one number-list line of many conferences.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "processor/run/host_config.h"
#include "processor/run/run_state.h"

namespace velt::bench {
namespace {

constexpr int16_t kConferences = 1000;

// The Run is built on the host of `h`, so `h` must outlive it. The cfgFile name must match the
// file the benchmark writes.
std::unique_ptr<Run> ConfiguredRun(BenchHost& h) {
  auto run = std::make_unique<Run>(h.host());
  run->hostId = "MYHUB";
  run->cfgFile = "MYHUB.CFG";
  run->cmdWord = "IMPORT";
  run->confCount = kConferences;
  return run;
}

std::string ConfigurationOf(int lines) {
  std::string cfg =
      "SYSOP=THE SYSOP\r\nHOSTSYSOP=THE HUB SYSOP\r\nWORKDIR=.\\\r\n";
  for (int i = 3; i < lines; ++i) {
    int conf = i % kConferences;
    if (i % 2)
      cfg += "CONVERT=" + std::to_string(conf) + "," +
             std::to_string(conf + 1) + ":1\r\n";
    else
      cfg += "TCAN=UNWANTED CALLER " + std::to_string(i) + "\r\n";
  }
  return cfg;
}

void BM_ReadHostConfiguration(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  BenchHost h;
  h.WriteFile("MYHUB.CFG", ConfigurationOf(lines));
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration reads into a new Run, so no settings carry over; making and destroying it is
    // not timed.
    auto run = ConfiguredRun(h);
    state.ResumeTiming();
    ReadHostConfiguration(*run);
    // Uses a result of the read, so the compiler cannot treat it as unneeded.
    benchmark::DoNotOptimize(run->config.maps.maxLocal);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadHostConfiguration)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// IGNORE_ECHO=0,1,2,... with one number per conference.
void BM_NumberListLine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchHost h;
  std::string line = "IGNORE_ECHO=";
  // A count of 3 gives 0,1,2. Numbers wrap after 999, so at 10000 each conference is named ten
  // times.
  for (int i = 0; i < count; ++i)
    line += (i ? "," : "") + std::to_string(i % kConferences);
  auto run = ConfiguredRun(h);
  SetConfigurationDefaults(*run);
  // One Run serves all iterations, so later ones meet the settings the first one left.
  for (auto _ : state) ApplyConfigLine(*run, line, 1);
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NumberListLine)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velt::bench
