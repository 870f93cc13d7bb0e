// Appends by real processes with the real clock: a record lock held by
// another process, a lock field cleared by another node, and two writers
// on one base at the same time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "common/mbf.h"
#include "processor/stores/testing/base_files.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;
using testing::BaseHeaderBytes;

double MbfAt(const std::string& bytes, size_t offset) {
  return common::FromMbf(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(bytes.data()) + offset, 4));
}

std::string AppendDriver() {
  return blackbox::TestToolsDir() + "/append_driver";
}

std::vector<int> StoredNumbers(const std::string& out) {
  std::vector<int> numbers;
  std::istringstream in(out);
  std::string word;
  while (in >> word)
    if (word == "stored" && in >> word) numbers.push_back(std::stoi(word));
  return numbers;
}

// Another process holding the header record's lock: lockholder, started
// through the shell so that its "locked" line can be waited for.
class LockHolder {
 public:
  LockHolder(const std::string& file, int ms) {
    std::string cmd = blackbox::TestToolsDir() + "/lockholder '" + file +
                      "' 0 128 " + std::to_string(ms);
    pipe_ = popen(cmd.c_str(), "r");
    char line[32] = {};
    locked_ = pipe_ && std::fgets(line, sizeof line, pipe_) &&
              std::string(line) == "locked\n";
  }
  ~LockHolder() { Wait(); }
  bool locked() const { return locked_; }
  // The holder's exit code once it has let go.
  int Wait() {
    if (pipe_) {
      int status = pclose(pipe_);
      pipe_ = nullptr;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return exitCode_;
  }

 private:
  FILE* pipe_ = nullptr;
  bool locked_ = false;
  int exitCode_ = -1;
};

TEST(AppendProcesses, HeaderHeldByAnotherProcessMakesTheAppendWait) {
  TempDir dir;
  dir.Write("BASE", BaseHeaderBytes(0, 0, 0));
  dir.Write("BASE.ndx", std::string(400, '\0'));
  LockHolder holder(dir / "BASE", 3000);
  ASSERT_TRUE(holder.locked());
  auto start = std::chrono::steady_clock::now();
  ProgramResult r =
      RunProgram(AppendDriver(), {"BASE", "1", "ALPHA", "SLOW"}, dir.path());
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(StoredNumbers(r.out), std::vector<int>{1}) << r.out;
  EXPECT_NE(r.out.find("DOSLOCK"), std::string::npos) << r.out;
  EXPECT_GE(waited, std::chrono::milliseconds(1500));
  EXPECT_EQ(dir.Read("BASE").substr(0, 128), BaseHeaderBytes(1, 0, 1));
  EXPECT_FALSE(dir.Exists("ERROR.LOG"));
}

TEST(AppendProcesses, LockFieldClearedByItsHolderIsWaitedFor) {
  TempDir dir;
  dir.Write("BASE", BaseHeaderBytes(0, 0, 0, "LOCKED"));
  dir.Write("BASE.ndx", std::string(400, '\0'));
  std::thread clearer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    std::fstream f(dir / "BASE",
                   std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(16);
    f.write("      ", 6);
  });
  ProgramResult r =
      RunProgram(AppendDriver(), {"BASE", "1", "ALPHA", "SLOW"}, dir.path());
  clearer.join();
  EXPECT_EQ(StoredNumbers(r.out), std::vector<int>{1}) << r.out;
  EXPECT_NE(r.out.find("Locked 2"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("FORCED"), std::string::npos) << r.out;
  EXPECT_EQ(dir.Read("BASE").substr(0, 128), BaseHeaderBytes(1, 0, 1));
  EXPECT_FALSE(dir.Exists("ERROR.LOG"));
}

TEST(AppendProcesses, TwoSlowWritersLoseNoMessage) {
  constexpr int kEach = 25;
  TempDir dir;
  dir.Write("BASE", BaseHeaderBytes(0, 0, 0));
  dir.Write("BASE.ndx", std::string(1000 * 4, '\0'));
  ProgramResult a, b;
  std::thread ta([&] {
    a = RunProgram(AppendDriver(),
                   {"BASE", std::to_string(kEach), "ALPHA", "SLOW"}, dir.path(),
                   {}, 120);
  });
  std::thread tb([&] {
    b = RunProgram(AppendDriver(),
                   {"BASE", std::to_string(kEach), "BRAVO", "SLOW"}, dir.path(),
                   {}, 120);
  });
  ta.join();
  tb.join();
  std::vector<int> na = StoredNumbers(a.out), nb = StoredNumbers(b.out);
  ASSERT_EQ(na.size(), size_t{kEach}) << a.out;
  ASSERT_EQ(nb.size(), size_t{kEach}) << b.out;
  EXPECT_TRUE(std::is_sorted(na.begin(), na.end()));
  EXPECT_TRUE(std::is_sorted(nb.begin(), nb.end()));
  std::set<int> all(na.begin(), na.end());
  all.insert(nb.begin(), nb.end());
  EXPECT_EQ(all.size(), size_t{2 * kEach});
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 2 * kEach);

  // Header, index and records agree: message k is at the record its index
  // entry names, with its number, two records and its own text.
  std::string base = dir.Read("BASE");
  std::string ndx = dir.Read("BASE.ndx");
  ASSERT_EQ(base.size(), size_t{128 * (1 + 4 * kEach)});
  EXPECT_EQ(base.substr(0, 128), BaseHeaderBytes(2 * kEach, 0, 2 * kEach));
  std::set<std::string> subjects;
  std::set<double> records;
  for (int k = 1; k <= 2 * kEach; ++k) {
    double rec = MbfAt(ndx, static_cast<size_t>(k) * 4);  // entry k + 1
    ASSERT_GE(rec, 2) << k;
    records.insert(rec);
    size_t at = static_cast<size_t>(rec - 1) * 128;
    EXPECT_EQ(MbfAt(base, at + 1), k);
    EXPECT_EQ(base[at + 9], 2) << k;
    std::string subject = base.substr(at + 83, 25);
    subject.erase(subject.find_last_not_of(' ') + 1);
    std::string sender = subject.substr(0, 5);
    std::string text = base.substr(at + 128, 128);
    EXPECT_EQ(text.rfind(sender + " message " + subject.substr(6) + "\xE3", 0),
              0u)
        << k;
    subjects.insert(subject);
  }
  EXPECT_EQ(subjects.size(), size_t{2 * kEach});
  EXPECT_EQ(records.size(), size_t{2 * kEach});
  EXPECT_EQ(MbfAt(ndx, static_cast<size_t>(2 * kEach + 1) * 4), 0);
  EXPECT_FALSE(dir.Exists("ERROR.LOG")) << dir.Read("ERROR.LOG");
}

}  // namespace
}  // namespace velt
