// The output template formatter and the console's screen writing: many
// lines through the terminal display and the transcript, and one long text
// written at once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "common/template_format.h"
#include "platform/terminal_screen.h"
#include "processor/core/console.h"

namespace velt::bench {
namespace {

// The kinds of line the logs and the status panel are made of.
void BM_FormatTemplateLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  size_t total = 0;
  for (auto _ : state) {
    for (int i = 0; i < lines; ++i) {
      total +=
          common::FormatTemplate(
              "<& &>  & &", {std::string("01-26-1993"), std::string("10:30"),
                             std::string("MessageBase Missing: MSGS\\C1"),
                             std::string("Messagebase MSGS\\C1")})
              .size();
      total +=
          common::FormatTemplate("\\          \\ ###,###  ####.## [######]",
                                 {std::string("CONFERENCE"), 1234567.0, 12.5,
                                  static_cast<double>(i)})
              .size();
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetComplexityN(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FormatTemplateLines)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// One template of many fields: the line is built once, not copied per
// field.
void BM_FormatTemplateFields(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  std::string tmpl;
  std::vector<common::TemplateValue> values;
  for (int i = 0; i < fields; ++i) {
    tmpl += i % 2 ? " #,###.## " : " \\      \\ ";
    if (i % 2)
      values.emplace_back(1234.5 + i);
    else
      values.emplace_back(std::string("TEXT") + std::to_string(i));
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(common::FormatTemplate(tmpl, values));
  state.SetComplexityN(fields);
  state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_FormatTemplateFields)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The processor's way of printing: a colour, a text, a column, a bracketed
// name and the line end, in a scrolling window below a fixed panel.
void PrintLines(benchmark::State& state, platform::TerminalScreen::Mode mode) {
  const int lines = static_cast<int>(state.range(0));
  int fd = OpenNullDevice();
  {
    platform::TerminalScreen screen(fd, mode, 25);
    Console console(screen);
    console.Window(8, 24);
    for (auto _ : state) {
      for (int i = 0; i < lines; ++i) {
        console.Color(10);
        console.Print("Checking pointers against message bases");
        console.Column(45);
        console.Color(14);
        console.PrintLine("[CONF" + std::to_string(i) + "]");
      }
    }
  }
  CloseNullDevice(fd);
  state.SetComplexityN(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}
void BM_ScreenLines_Terminal(benchmark::State& state) {
  PrintLines(state, platform::TerminalScreen::Mode::kTerminal);
}
void BM_ScreenLines_Transcript(benchmark::State& state) {
  PrintLines(state, platform::TerminalScreen::Mode::kTranscript);
}
BENCHMARK(BM_ScreenLines_Terminal)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenLines_Transcript)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// One Write of a long text without line ends: it wraps every 80 columns.
void LongText(benchmark::State& state, platform::TerminalScreen::Mode mode) {
  const int length = static_cast<int>(state.range(0));
  const std::string text(static_cast<size_t>(length), 'x');
  int fd = OpenNullDevice();
  {
    platform::TerminalScreen screen(fd, mode, 25);
    for (auto _ : state) screen.Write(text);
  }
  CloseNullDevice(fd);
  state.SetComplexityN(length);
  state.SetBytesProcessed(state.iterations() * length);
}
void BM_ScreenLongText_Terminal(benchmark::State& state) {
  LongText(state, platform::TerminalScreen::Mode::kTerminal);
}
void BM_ScreenLongText_Transcript(benchmark::State& state) {
  LongText(state, platform::TerminalScreen::Mode::kTranscript);
}
BENCHMARK(BM_ScreenLongText_Terminal)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenLongText_Transcript)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velt::bench
