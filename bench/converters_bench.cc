// The converters over many conferences, in process on a file system held in
// memory: the readers alone, and mkboard with each kind of progress display
// (the plain lines of a batch run, the scrolling window on a terminal).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_host.h"
#include "converters/converter_screen.h"
#include "converters/frame.h"
#include "converters/mkboard/cnames_reader.h"
#include "converters/mkboard/mkboard_identity.h"
#include "converters/mkdoor/confinfo_reader.h"
#include "converters/progress_line.h"
#include "platform/fakes/fake_file_system.h"
#include "platform/terminal_screen.h"

namespace velt::bench {
namespace {

using platform::FakeFileSystem;

// 33 lines per conference; every block names the same DLPATH.LST.
std::string Cnames(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    text += "CONFERENCE " + std::to_string(n) + "\r\n";
    for (int line = 2; line <= 8; ++line)
      text += (line == 6 ? "1" : "0") + std::string("\r\n");
    text += std::to_string(n % 300) + "\r\n";
    text += "C:\\PCB\\MSGS\\C" + std::to_string(n) + "\r\n";
    for (int line = 11; line <= 32; ++line) text += "\r\n";
    text += "C:\\PCB\\DLPATH.LST\r\n";
  }
  return text;
}

std::string Confinfo(int count) {
  std::string data;
  for (int n = 0; n < count; ++n) {
    std::string rec(mkdoor::kConfinfoRecordSize, '\0');
    std::string name = "CONFERENCE" + std::to_string(n);
    std::string path = "C:\\PCB\\MSGS\\C" + std::to_string(n);
    rec[0] = static_cast<char>(name.size());
    rec.replace(1, name.size(), name);
    rec[13] = 1;
    // A length byte, then the text: for conference 7 byte 20 holds 14 and the path fills bytes 21
    // to 34. Replacing exactly as many bytes as are put in keeps the record at its fixed size.
    rec[20] = static_cast<char>(path.size());
    rec.replace(21, path.size(), path);
    data += rec;
  }
  return data;
}

// Leaves the converter's own time as the baseline for the two displays below.
class NoProgress : public converters::Progress {
 public:
  void ShowProgress(int64_t, const conftable::ConferenceEntry&) override {}
};

// The plain line a batch run writes for each record.
class LineProgress : public converters::Progress {
 public:
  explicit LineProgress(platform::Streams& out) : out_(out) {}
  void ShowProgress(int64_t counter,
                    const conftable::ConferenceEntry& e) override {
    // The text is built even when the stream drops it, so the time includes formatting each line.
    out_.Out(converters::ProgressText(counter, e) + "\n");
  }

 private:
  platform::Streams& out_;
};

// Passes each record on to a converter screen, which is held by reference and so must outlive this
// object.
class WindowProgress : public converters::Progress {
 public:
  explicit WindowProgress(converters::ConverterScreen& screen)
      : screen_(screen) {}
  void ShowProgress(int64_t counter,
                    const conftable::ConferenceEntry& e) override {
    screen_.ShowProgress(counter, e);
  }

 private:
  converters::ConverterScreen& screen_;
};

// The body shared by all the converter benchmarks. The inputs are built before the timed loop, and
// each iteration converts the same source to the same table name in one file system, so later
// iterations find the table already there.
void Convert(benchmark::State& state, converters::ConvertFunction convert,
             const std::string& source, converters::Progress& progress) {
  const int count = static_cast<int>(state.range(0));
  FakeFileSystem files;
  files.Put("CNAMES", Cnames(count));
  files.Put("CONFINFO", Confinfo(count));
  files.Put("C:\\PCB\\DLPATH.LST", "x");
  for (auto _ : state)
    convert(converters::ConversionJob{files, source, "VELTCONF", progress});
  // Looks at the table the last iteration left: 10 conferences must give 10 entries. Only the size
  // is compared, which catches a conversion that stopped short but not wrong contents.
  if (files.Bytes("VELTCONF").size() !=
      static_cast<size_t>(count) * conftable::kEntrySize)
    state.SkipWithError("wrong table");
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}

// The linear fit uses the count given to SetComplexityN, so a converter whose cost per conference
// grows shows up as a poor fit at 5000.
#define VELT_CONVERTER_COUNTS(b)  \
  BENCHMARK(b)                    \
      ->Arg(10)                   \
      ->Arg(1000)                 \
      ->Arg(5000)                 \
      ->Complexity(benchmark::oN) \
      ->Unit(benchmark::kMicrosecond)

void BM_Mkboard(benchmark::State& state) {
  NoProgress progress;
  Convert(state, mkboard::ConvertCnames, "CNAMES", progress);
}
VELT_CONVERTER_COUNTS(BM_Mkboard);

void BM_Mkdoor(benchmark::State& state) {
  NoProgress progress;
  Convert(state, mkdoor::ConvertConfinfo, "CONFINFO", progress);
}
VELT_CONVERTER_COUNTS(BM_Mkdoor);

void BM_Mkboard_LineProgress(benchmark::State& state) {
  NullStreams out;
  LineProgress progress(out);
  Convert(state, mkboard::ConvertCnames, "CNAMES", progress);
}
VELT_CONVERTER_COUNTS(BM_Mkboard_LineProgress);

// The windows drawn on a terminal (the null device), as mkboard shows them.
void BM_Mkboard_WindowProgress(benchmark::State& state) {
  int fd = OpenNullDevice();
  {
    // The inner block destroys the screen and the terminal before the descriptor they draw on is
    // closed.
    platform::TerminalScreen terminal(
        fd, platform::TerminalScreen::Mode::kTerminal, 25);
    converters::ConverterScreen screen(terminal, false);
    // Opening and closing the windows stays outside the timed loop; only the updates per record
    // are measured.
    screen.Open(mkboard::kIdentity, "CNAMES", "VELTCONF");
    WindowProgress progress(screen);
    Convert(state, mkboard::ConvertCnames, "CNAMES", progress);
    screen.Close();
  }
  CloseNullDevice(fd);
}
VELT_CONVERTER_COUNTS(BM_Mkboard_WindowProgress);

}  // namespace
}  // namespace velt::bench
