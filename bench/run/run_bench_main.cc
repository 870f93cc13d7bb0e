// Whole runs of the built velt against their floor: IMPORT in FAST mode,
// IMPORT in SLOW mode (a node status file shows another busy node) and
// EXPORT, on boards of 1,000, 10,000 and 100,000 messages, each run on a
// fresh copy of its board, timed from fork to end with its peak memory,
// and checked afterwards (every message stored or sent, byte for byte).
// Beside each, velt_floor makes only the file operations the run must make
// for the same messages. The table gives the ratio run/floor and the cost
// per message, counted above a board of one message per conference so
// that start-up, the pause and the logs do not weigh on it (that board
// is run in the same turns).
//
//   velt_runbench [--sizes 1000,10000,100000] [--slow-sizes 1000,10000]
//                 [--dir DIR] [--keep] [--velt PATH]
//   velt_runbench --board IMPORT|IMPORT-SLOW|EXPORT N DIR
//
// The second form only writes a board of N messages into DIR (made when
// missing), for a profiler: then run velt there by hand.
//
// BENCH_SIZES and BENCH_SLOW_SIZES set the sizes too. Boards are made
// under DIR (default: $TMPDIR or /tmp): the disk they are on is the disk
// SLOW mode commits to.
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/run/board_files.h"
#include "bench/run/board_messages.h"
#include "bench/run/child_process.h"
#include "bench/run/run_check.h"

namespace velt::bench {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::vector<int> sizes = {1000, 10000, 100000};
  // SLOW commits three times a message: on a disk that takes some
  // milliseconds each, so the largest board is left out unless asked for.
  std::vector<int> slowSizes = {1000, 10000};
  std::string dir;
  bool keep = false;
  std::string velt = VELT_PROGRAM;  // another build's, to compare
};

// A board of one message per conference: its run is the fixed cost that
// the per-message figures are counted above.
constexpr int kBaseline = kConferences;

// velt and the floor run in turns, each on a fresh copy of the board,
// until the turns have taken this long together (at least kMinRepeats,
// at most kMaxRepeats turns). The fastest run of each counts for the
// times; the ratio is the median of the turns' ratios, since a run and
// the floor run next to it meet the same state of a shared machine and
// disk. SLOW turns, which are long and wait on the disk, stop after
// kSlowRepeats, or after two once kSlowSeconds have passed. On a shared
// machine one turn's ratio moves by a tenth or more: the median of nine
// (five for SLOW) is steadier than that of five (three). The small
// boards' cost per message is the difference of two fastest runs of a few
// milliseconds each: their many short turns bring each fastest run closer
// to what the run costs when nothing else gets in its way.
constexpr double kRepeatSeconds = 3.0;
constexpr int kMinRepeats = 9;
constexpr int kMaxRepeats = 100;
constexpr int kSlowRepeats = 5;
constexpr double kSlowSeconds = 20.0;
// A feature's cost is a few percent, well inside the noise of one turn:
// its FAST rows take more turns.
constexpr int kFeatureRepeats = 9;

std::vector<int> SizeList(const std::string& text) {
  std::vector<int> sizes;
  std::stringstream s(text);
  for (std::string item; std::getline(s, item, ',');)
    if (int n = std::atoi(item.c_str()); n > 0) sizes.push_back(n);
  return sizes;
}

Options ReadOptions(int argc, char** argv) {
  Options o;
  if (const char* e = std::getenv("BENCH_SIZES"); e && *e)
    o.sizes = SizeList(e);
  if (const char* e = std::getenv("BENCH_SLOW_SIZES"); e)
    o.slowSizes = SizeList(e);
  const char* tmp = std::getenv("TMPDIR");
  o.dir = tmp && *tmp ? tmp : "/tmp";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string next = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--sizes") {
      o.sizes = SizeList(next);
      ++i;
    } else if (a == "--slow-sizes") {
      o.slowSizes = SizeList(next);
      ++i;
    } else if (a == "--dir") {
      o.dir = next;
      ++i;
    } else if (a == "--keep") {
      o.keep = true;
    } else if (a == "--velt") {
      o.velt = next;
      ++i;
    } else {
      std::fprintf(stderr,
                   "usage: velt_runbench [--sizes N,N,..] [--slow-sizes N,..] "
                   "[--dir DIR] [--keep] [--velt PATH]\n");
      std::exit(1);
    }
  }
  return o;
}

// A copy of the board whose files are on the disk before the run starts,
// so that no write-back of the copy falls into the time measured.
void CopyBoard(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
    fs::path target = to / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    fs::create_directories(target.parent_path());
    fs::copy_file(e.path(), target);
    int fd = open(target.c_str(), O_RDONLY);
    if (fd >= 0) {
      fdatasync(fd);
      close(fd);
    }
  }
  int fd = open(to.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

struct Measure {
  double seconds = 0;  // the fastest run
  long peakKb = 0;     // the largest peak of any run
  int runs = 0;
  std::string failure;  // the first check that failed
};

// The import's features, each measured on its own board beside the plain
// import of the same messages (run in the same turns): switched on by
// `config` (on), or switched off by it, so that the plain run has it.
struct Feature {
  RunKind kind = RunKind::kImportFast;
  const char* name;
  const char* config;  // lines added to the host configuration
  bool on;
};
constexpr Feature kFeatures[] = {
    {RunKind::kImportFast, "IMPORT FAST +DUPCHECK", "DUPCHECK=Y\r\n", true},
    {RunKind::kImportFast, "IMPORT FAST no journal", "IMPORTJOURNAL=N\r\n",
     false},
    {RunKind::kImportSlow, "IMPORT SLOW no journal", "IMPORTJOURNAL=N\r\n",
     false},
};
// A feature may cost this much of the import without it.
constexpr double kFeatureCost = 1.10;

struct Row {
  RunKind kind = RunKind::kImportFast;
  int messages = 0;
  Measure velt, floor;
  // The board of kBaseline messages, run in the same turns (plain rows
  // above it): the cost per message is counted above these.
  Measure baseVelt, baseFloor;
  double ratio = 0;  // the median of the turns' velt / floor
  const Feature* feature = nullptr;
  Measure plain;       // the plain import, in the same turns
  double vsPlain = 0;  // the median of the turns' velt / plain
};

const char* RowName(const Row& r) {
  return r.feature ? r.feature->name : RunName(r.kind);
}

// What the feature costs: the import with it against the import without.
double FeatureRatio(const Row& r) {
  if (r.vsPlain <= 0) return 0;
  return r.feature->on ? r.vsPlain : 1 / r.vsPlain;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Bench {
 public:
  Bench(Launcher& launcher, Options o) : launcher_(launcher), o_(std::move(o)) {
    std::string pattern = (fs::path(o_.dir) / "velt-runbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror(pattern.c_str());
      std::exit(1);
    }
    work_ = pattern;
  }
  ~Bench() {
    std::error_code ec;
    if (!o_.keep) fs::remove_all(work_, ec);
  }

  void RunAll() {
    PrintMachine();
    for (RunKind kind :
         {RunKind::kImportFast, RunKind::kImportSlow, RunKind::kExport}) {
      std::vector<int> sizes =
          kind == RunKind::kImportSlow ? o_.slowSizes : o_.sizes;
      if (sizes.empty()) continue;
      sizes.insert(sizes.begin(), kBaseline);
      for (int n : sizes) rows_.push_back(Measured(kind, n, nullptr));
    }
    for (const Feature& f : kFeatures) {
      const std::vector<int>& sizes =
          f.kind == RunKind::kImportSlow ? o_.slowSizes : o_.sizes;
      for (int n : sizes) rows_.push_back(Measured(f.kind, n, &f));
    }
    PrintTable();
    PrintTargets();
  }

  bool AllChecked() const {
    for (const Row& r : rows_)
      if (!Failures(r).empty()) return false;
    return true;
  }

 private:
  Row Measured(RunKind kind, int n, const Feature* feature) {
    std::fprintf(stderr, "%s %d messages ...\n",
                 feature ? feature->name : RunName(kind), n);
    // What earlier work left for the disk to write (the micro-benchmarks,
    // the row before) is written first: the runs' commits would otherwise
    // wait behind it.
    sync();
    std::vector<BoardMessage> messages =
        MakeMessages(n, kind != RunKind::kExport);
    fs::path board = work_ / "board";
    fs::path plainBoard = work_ / "board-plain";
    fs::remove_all(board);
    fs::create_directories(board);
    WriteBoard(board, kind, messages);
    if (feature) {
      fs::remove_all(plainBoard);
      fs::create_directories(plainBoard);
      WriteBoard(plainBoard, kind, messages);
      std::ofstream(board / "MYHUB.CFG", std::ios::app) << feature->config;
    }
    std::vector<ExpectedFile> expected = ExpectedFiles(kind, messages);
    // A plain row's turns run the baseline board too, so that its cost per
    // message is counted above runs that met the same state of the machine
    // and disk, not above a row measured minutes before.
    const bool paired = !feature && n != kBaseline;
    fs::path baseBoard = work_ / "board-base";
    std::vector<BoardMessage> baseMessages;
    std::vector<ExpectedFile> baseExpected;
    if (paired) {
      baseMessages = MakeMessages(kBaseline, kind != RunKind::kExport);
      fs::remove_all(baseBoard);
      fs::create_directories(baseBoard);
      WriteBoard(baseBoard, kind, baseMessages);
      baseExpected = ExpectedFiles(kind, baseMessages);
    }

    Row row;
    row.kind = kind;
    row.messages = n;
    row.feature = feature;
    bool slow = kind == RunKind::kImportSlow;
    double spent = 0;
    std::vector<double> ratios, plainRatios;
    for (int r = 1; r <= kMaxRepeats; ++r) {
      double v = Once(kind, board, messages, expected, true, &row.velt);
      double f = Once(kind, board, messages, expected, false, &row.floor);
      if (f > 0) ratios.push_back(v / f);
      spent += v + f;
      if (feature) {
        double p = Once(kind, plainBoard, messages, expected, true, &row.plain);
        if (p > 0) plainRatios.push_back(v / p);
        spent += p;
      }
      if (paired) {
        spent += Once(kind, baseBoard, baseMessages, baseExpected, true,
                      &row.baseVelt);
        spent += Once(kind, baseBoard, baseMessages, baseExpected, false,
                      &row.baseFloor);
      }
      int least = feature ? kFeatureRepeats : kMinRepeats;
      if (slow ? r >= kSlowRepeats || (r >= 2 && spent >= kSlowSeconds)
               : r >= least && spent >= kRepeatSeconds)
        break;
    }
    row.ratio = Median(ratios);
    row.vsPlain = Median(plainRatios);
    fs::remove_all(board);
    fs::remove_all(plainBoard);
    fs::remove_all(baseBoard);
    return row;
  }

  // One run on a fresh copy of the board; its seconds.
  double Once(RunKind kind, const fs::path& board,
              const std::vector<BoardMessage>& messages,
              const std::vector<ExpectedFile>& expected, bool velt,
              Measure* m) {
    fs::path run = work_ / "run";
    CopyBoard(board, run);
    std::string out = (work_ / (velt ? "velt.out" : "floor.out")).string();
    std::string err = (work_ / (velt ? "velt.err" : "floor.err")).string();
    // Each run writes a new transcript, as a cron run into a new file does.
    // Truncating the last one instead would make ext4 free its blocks and
    // then allocate and flush the new one as the run ends (the heuristic
    // for files rewritten in place), which a run's time should not carry.
    fs::remove(out);
    fs::remove(err);
    ChildCommand command;
    command.dir = run.string();
    command.outPath = out;
    command.errPath = err;
    command.env = {{"PATH", "/usr/bin:/bin"}, {"HOME", run.string()}};
    if (velt) {
      command.program = o_.velt;
      command.args = {kind == RunKind::kExport ? "EXPORT" : "IMPORT",
                      std::string(kHostId)};
      command.env["LD_PRELOAD"] = VELT_FAST_CLOCK;
    } else {
      command.program = VELT_FLOOR_PROGRAM;
      command.args = {kind == RunKind::kExport       ? "EXPORT"
                      : kind == RunKind::kImportSlow ? "IMPORT-SLOW"
                                                     : "IMPORT",
                      run.string()};
    }
    ChildRun c = launcher_.Run(command);
    std::string failure =
        c.ended
            ? CheckRun(run, kind, messages, expected, velt)
            : "exit status " + std::to_string(c.status) + " (see " + err + ")";
    if (!failure.empty() && m->failure.empty())
      m->failure = (velt ? "velt: " : "floor: ") + failure;
    if (m->runs == 0 || c.seconds < m->seconds) m->seconds = c.seconds;
    m->peakKb = std::max(m->peakKb, c.peakKb);
    ++m->runs;
    return c.seconds;
  }

  void PrintMachine() const {
    std::string cpu = "unknown CPU";
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);)
      if (line.starts_with("model name")) {
        cpu = line.substr(line.find(':') + 2);
        break;
      }
    struct utsname u {};
    uname(&u);
    std::printf("Whole runs of velt against their floor\n");
    std::printf("machine: %s, %ld processors (nproc), %s %s\n", cpu.c_str(),
                sysconf(_SC_NPROCESSORS_ONLN), u.sysname, u.release);
    std::printf("boards under %s\n\n", o_.dir.c_str());
  }

  // Every check of the row's runs that failed, or nothing.
  static std::string Failures(const Row& r) {
    std::string all;
    for (const Measure* m :
         {&r.velt, &r.floor, &r.plain, &r.baseVelt, &r.baseFloor})
      if (!m->failure.empty()) all += (all.empty() ? "" : " ") + m->failure;
    return all;
  }

  // The plain run of `kind` on n messages.
  const Row* Find(RunKind kind, int n) const {
    for (const Row& r : rows_)
      if (r.kind == kind && r.messages == n && !r.feature) return &r;
    return nullptr;
  }

  // Microseconds per message above the baseline board, from the fastest
  // runs; negative when there is no baseline. A plain row is counted above
  // the baseline runs of its own turns, a feature's row above the plain
  // baseline row.
  double PerMessage(const Row& r, bool velt) const {
    if (r.messages == kBaseline) return -1;
    const Measure* mb = velt ? &r.baseVelt : &r.baseFloor;
    if (mb->runs == 0) {
      const Row* b = Find(r.kind, kBaseline);
      if (!b) return -1;
      mb = velt ? &b->velt : &b->floor;
    }
    const Measure& m = velt ? r.velt : r.floor;
    return (m.seconds - mb->seconds) * 1e6 / (r.messages - kBaseline);
  }

  static std::string Grouped(int n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return out;
  }

  void PrintTable() const {
    std::printf("%-22s %9s %9s %9s %7s %9s %9s %8s %5s  %s\n", "run",
                "messages", "velt s", "floor s", "ratio", "velt", "floor",
                "peak", "runs", "checked");
    std::printf("%-22s %9s %9s %9s %7s %9s %9s %8s %5s\n", "", "", "", "", "",
                "us/msg", "us/msg", "MB", "");
    for (const Row& r : rows_) {
      double pv = PerMessage(r, true), pf = PerMessage(r, false);
      char pvText[32] = "-", pfText[32] = "-";
      if (pv >= 0 || r.messages != kBaseline) {
        std::snprintf(pvText, sizeof pvText, "%.2f", pv);
        std::snprintf(pfText, sizeof pfText, "%.2f", pf);
      }
      std::string failures = Failures(r);
      std::string checked = failures.empty() ? "ok" : failures;
      std::printf("%-22s %9s %9.3f %9.3f %7.2f %9s %9s %8.1f %5d  %s\n",
                  RowName(r), Grouped(r.messages).c_str(), r.velt.seconds,
                  r.floor.seconds, r.ratio, pvText, pfText,
                  r.velt.peakKb / 1024.0, r.velt.runs, checked.c_str());
    }
    std::printf(
        "\nvelt s, floor s: the fastest run; ratio: the median of velt / floor "
        "over the runs,\nmade in turns; us/msg: microseconds per message "
        "above the board of %d\nmessages (one per conference) run in the "
        "same turns, from the fastest runs;\npeak: velt's largest resident "
        "set.\n",
        kBaseline);
    bool any = false;
    for (const Row& r : rows_) {
      if (!r.feature) continue;
      if (!any)
        std::printf(
            "\nThe import's features: the import with and without each, run "
            "in turns on\nthe same messages (the ratio is the median of the "
            "turns' with / without)\n\n%-22s %9s %9s %9s %7s\n",
            "run", "messages", "with s", "without s", "ratio");
      any = true;
      const Measure& with = r.feature->on ? r.velt : r.plain;
      const Measure& without = r.feature->on ? r.plain : r.velt;
      std::printf("%-22s %9s %9.3f %9.3f %7.2f\n", RowName(r),
                  Grouped(r.messages).c_str(), with.seconds, without.seconds,
                  FeatureRatio(r));
    }
  }

  void Target(const std::string& what, bool holds, const std::string& figure) {
    std::printf("  %-62s %-22s %s\n", what.c_str(), figure.c_str(),
                holds ? "holds" : "MISSED");
  }

  void PrintTargets() {
    std::printf("\nTargets:\n");
    int largest = 0, smallest = 0;
    if (!o_.sizes.empty()) {
      largest = *std::max_element(o_.sizes.begin(), o_.sizes.end());
      smallest = *std::min_element(o_.sizes.begin(), o_.sizes.end());
    }
    char text[64];
    for (RunKind kind : {RunKind::kImportFast, RunKind::kExport}) {
      if (o_.sizes.empty()) break;
      const Row* big = Find(kind, largest);
      const Row* small = Find(kind, smallest);
      if (!big || !small) continue;
      double ratio = big->ratio;
      std::snprintf(text, sizeof text, "%.2f", ratio);
      Target(std::string(RunName(kind)) + " of " + Grouped(largest) +
                 ": within 1.5x of its floor",
             ratio <= 1.5, text);
      if (largest == smallest) continue;
      double a = PerMessage(*small, true), b = PerMessage(*big, true);
      std::snprintf(text, sizeof text, "%.2f vs %.2f us (%+.0f%%)", b, a,
                    (b / a - 1) * 100);
      Target(std::string(RunName(kind)) + ": per message at " +
                 Grouped(largest) + " within 20% of " + Grouped(smallest),
             std::fabs(b / a - 1) <= 0.2, text);
    }
    double worst = 0;
    for (const Row& r : rows_)
      if (r.kind == RunKind::kImportSlow && r.messages != kBaseline)
        worst = std::max(worst, r.ratio);
    if (worst > 0) {
      std::snprintf(text, sizeof text, "%.2f at worst", worst);
      Target("IMPORT SLOW: within 1.2x of its commit floor at every size",
             worst <= 1.2, text);
    }
    for (const Feature& f : kFeatures) {
      double worstCost = 0;
      for (const Row& r : rows_)
        if (r.feature == &f) worstCost = std::max(worstCost, FeatureRatio(r));
      if (worstCost <= 0) continue;
      std::snprintf(text, sizeof text, "%.2f at worst", worstCost);
      std::string what =
          std::string(f.name) +
          (f.on ? ": the import with it" : ": the import with the journal") +
          " within 10% of without";
      Target(what, worstCost <= kFeatureCost, text);
    }
    long most = 0, least = 0;
    bool independent = true;
    // Per run kind. A feature's rows only count for the limit: DUPCHECK
    // holds the hashes of up to 50,000 messages, so its peak grows with
    // the board up to that size.
    for (const Row& r : rows_)
      if (r.feature) most = std::max(most, r.velt.peakKb);
    for (RunKind kind :
         {RunKind::kImportFast, RunKind::kImportSlow, RunKind::kExport}) {
      long lo = 0, hi = 0;
      for (const Row& r : rows_) {
        if (r.kind != kind || r.feature) continue;
        lo = lo == 0 ? r.velt.peakKb : std::min(lo, r.velt.peakKb);
        hi = std::max(hi, r.velt.peakKb);
      }
      if (hi == 0) continue;  // not measured
      // A megabyte or a tenth either way is noise of the allocator.
      if (hi - lo > std::max(1024L, lo / 10)) independent = false;
      most = std::max(most, hi);
      least = least == 0 ? lo : std::min(least, lo);
    }
    std::snprintf(text, sizeof text, "%.1f to %.1f MB", least / 1024.0,
                  most / 1024.0);
    Target("peak memory under 30 MB and the same for every size",
           independent && most < 30 * 1024, text);
    std::printf("\nEvery run checked: %s\n",
                AllChecked() ? "every message stored or sent, byte for byte"
                             : "SOME CHECKS FAILED (see the table)");
  }

  Launcher& launcher_;
  Options o_;
  fs::path work_;
  std::vector<Row> rows_;
};

}  // namespace

int WriteBoardOnly(const std::string& mode, int n, const std::string& dir) {
  RunKind kind = mode == "EXPORT"        ? RunKind::kExport
                 : mode == "IMPORT-SLOW" ? RunKind::kImportSlow
                                         : RunKind::kImportFast;
  if ((mode != "EXPORT" && mode != "IMPORT" && mode != "IMPORT-SLOW") ||
      n < 0) {
    std::fprintf(stderr,
                 "velt_runbench --board IMPORT|IMPORT-SLOW|EXPORT N DIR\n");
    return 1;
  }
  fs::create_directories(dir);
  WriteBoard(dir, kind, MakeMessages(n, kind != RunKind::kExport));
  return 0;
}

}  // namespace velt::bench

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--board")
    return velt::bench::WriteBoardOnly(argv[2], std::atoi(argv[3]), argv[4]);
  velt::bench::Launcher launcher;
  velt::bench::Bench bench(launcher, velt::bench::ReadOptions(argc, argv));
  bench.RunAll();
  return bench.AllChecked() ? 0 : 1;
}
