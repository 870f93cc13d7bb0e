// Appends by real processes with the real clock: a record lock held by
// another process, a lock field cleared by another node, two writers on
// one base at the same time, and writers killed in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "common/mbf.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;
using testing::BaseHeaderBytes;

// Reads the four-byte MBF number at a byte offset; header, index and message records are all read
// through it.
double MbfAt(const std::string& bytes, size_t offset) {
  return common::FromMbf(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(bytes.data()) + offset, 4));
}

std::string AppendDriver() {
  return blackbox::TestToolsDir() + "/append_driver";
}

// Takes the number after each word "stored" and passes over other words, so lock notices may stand
// between. A "stored" that ends the output adds nothing.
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
  // The read blocks until the holder prints its line or ends, so after construction either the
  // lock is held or locked() is false.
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
    // pclose waits for the child to end. Clearing pipe_ lets a later call, such as the
    // destructor's, return the kept code instead of closing twice.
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
  // The clock starts only once the lock is known to be held. Some of the 3000 ms is then already
  // gone, so the test asks for no more than 1500 ms of waiting.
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

// No process holds a record lock here; the base is locked only by the word in its header, so the
// append has to notice that the text has changed.
TEST(AppendProcesses, LockFieldClearedByItsHolderIsWaitedFor) {
  TempDir dir;
  dir.Write("BASE", BaseHeaderBytes(0, 0, 0, "LOCKED"));
  dir.Write("BASE.ndx", std::string(400, '\0'));
  std::thread clearer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Opening for reading and writing keeps the rest of the base; output alone would truncate it.
    // The six blanks replace exactly the word LOCKED at byte 16.
    std::fstream f(dir / "BASE",
                   std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(16);
    f.write("      ", 6);
  });
  ProgramResult r =
      RunProgram(AppendDriver(), {"BASE", "1", "ALPHA", "SLOW"}, dir.path());
  clearer.join();
  EXPECT_EQ(StoredNumbers(r.out), std::vector<int>{1}) << r.out;
  // The wait must show in the output and FORCED must not, so the append went on because the field
  // was cleared.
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
  // Each thread fills only its own result, and the results are read after both joins, so they need
  // no lock.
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
  // The two writers may interleave in any way, but the numbers each one gets must rise.
  EXPECT_TRUE(std::is_sorted(na.begin(), na.end()));
  EXPECT_TRUE(std::is_sorted(nb.begin(), nb.end()));
  std::set<int> all(na.begin(), na.end());
  all.insert(nb.begin(), nb.end());
  // Fifty different numbers with lowest 1 and highest 50 leave no gap and no number given twice.
  EXPECT_EQ(all.size(), size_t{2 * kEach});
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 2 * kEach);

  // Header, index and records agree: message k is at the record its index
  // entry names, with its number, two records and its own text.
  std::string base = dir.Read("BASE");
  std::string ndx = dir.Read("BASE.ndx");
  // One header record and 50 messages of two records each: 128 * 101 = 12928 bytes. A record
  // written over or left unused would change the size or fail the checks below.
  ASSERT_EQ(base.size(), size_t{128 * (1 + 4 * kEach)});
  EXPECT_EQ(base.substr(0, 128), BaseHeaderBytes(2 * kEach, 0, 2 * kEach));
  std::set<std::string> subjects;
  std::set<double> records;
  for (int k = 1; k <= 2 * kEach; ++k) {
    // Message 1 has its entry at byte 4, message 2 at byte 8. Record 1 is the header, so no
    // message can be below record 2, which starts at byte 128.
    double rec = MbfAt(ndx, static_cast<size_t>(k) * 4);  // entry k + 1
    ASSERT_GE(rec, 2) << k;
    records.insert(rec);
    size_t at = static_cast<size_t>(rec - 1) * 128;
    EXPECT_EQ(MbfAt(base, at + 1), k);
    EXPECT_EQ(base[at + 9], 2) << k;
    std::string subject = base.substr(at + 83, 25);
    subject.erase(subject.find_last_not_of(' ') + 1);
    // Both sender names have five letters, so the subject "ALPHA 7" splits into "ALPHA" and "7",
    // and the text must begin with "ALPHA message 7". A mix of the two writers' records would fail
    // here.
    std::string sender = subject.substr(0, 5);
    std::string text = base.substr(at + 128, 128);
    EXPECT_EQ(text.rfind(sender + " message " + subject.substr(6) + "\xE3", 0),
              0u)
        << k;
    subjects.insert(subject);
  }
  EXPECT_EQ(subjects.size(), size_t{2 * kEach});
  // No two index entries may name the same record.
  EXPECT_EQ(records.size(), size_t{2 * kEach});
  // The entry after the last message's must still be zero.
  EXPECT_EQ(MbfAt(ndx, static_cast<size_t>(2 * kEach + 1) * 4), 0);
  EXPECT_FALSE(dir.Exists("ERROR.LOG")) << dir.Read("ERROR.LOG");
}

// The numbers of the "stored" lines written out whole (a process killed
// may leave half a line).
std::vector<int> WholeStoredLines(const std::string& out) {
  // Without the cut, "stored 12" broken off after the 1 would count as message 1. With no newline
  // at all, npos + 1 is 0 and nothing is read.
  return StoredNumbers(out.substr(0, out.rfind('\n') + 1));
}

// Each run kills a writer, lets a normal append follow and checks the files; the base is carried
// over from run to run, so damage left unmended would build up.
TEST(AppendProcesses, KilledWritersLeaveNothingTheNextAppendCannotMend) {
  constexpr int kRuns = 20;
  unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  TempDir dir;
  dir.Write("BASE", BaseHeaderBytes(0, 0, 0));
  // Room for the worst case: 20 runs of up to 2100 messages and one more append each need 42020
  // entries.
  dir.Write("BASE.ndx", std::string(size_t{4} * 60000, '\0'));
  std::map<int, std::string> stored;  // number: subject
  int killed = 0;
  for (int run = 1; run <= kRuns; ++run) {
    std::string what =
        "seed " + std::to_string(seed) + ", run " + std::to_string(run);
    // Killed after a random number of messages, mid-way through one of the
    // next few: the test reads the output while the writer goes on.
    int first = static_cast<int>(MbfAt(dir.Read("BASE"), 0)) + 1;
    int after = std::uniform_int_distribution<int>(1, 100)(random);
    std::string sender = "R" + std::to_string(run);
    // The signal is sent once the line of message number "after" is seen. The writer still has
    // 2000 messages to go, so it is most likely in the middle of one when it dies.
    ProgramResult r = blackbox::RunProgramSignalled(
        AppendDriver(), {"BASE", std::to_string(after + 2000), sender, "FAST"},
        dir.path(), {}, "stored " + std::to_string(first + after - 1) + "\n",
        SIGKILL);
    if (r.exitCode == -1) ++killed;
    // Gives the subject the writer used: if its first number was 41, message 43 is its third, as
    // in "R3 3".
    for (int n : WholeStoredLines(r.out))
      stored[n] = sender + " " + std::to_string(n - first + 1);

    // The next append mends what the killed one left.
    ProgramResult next =
        RunProgram(AppendDriver(), {"BASE", "1", "NEXT", "FAST"}, dir.path());
    std::vector<int> n = StoredNumbers(next.out);
    // A single append must succeed at the first try, whatever state the killed writer left.
    ASSERT_EQ(n.size(), 1u) << what << next.out;
    stored[n[0]] = "NEXT 1";
    BaseCheck check = testing::CheckBaseFiles(dir / "BASE");
    ASSERT_TRUE(check.clean()) << what << ":\n" << check.Text();
  }

  // Every message a writer said it stored is there, under its number.
  std::string base = dir.Read("BASE"), ndx = dir.Read("BASE.ndx");
  int lost = 0;
  for (const auto& [number, subject] : stored) {
    double rec = MbfAt(ndx, static_cast<size_t>(number) * 4);  // entry n + 1
    size_t at = static_cast<size_t>(rec - 1) * 128;
    // The blank after the subject keeps "R1 1" from matching "R1 12". The length is checked before
    // the record is read.
    bool there = rec >= 2 && at + 256 <= base.size() &&
                 MbfAt(base, at + 1) == number &&
                 base.compare(at + 83, subject.size() + 1, subject + " ") == 0;
    if (!there) ++lost;
  }
  std::string log = dir.Exists("ERROR.LOG") ? dir.Read("ERROR.LOG") : "";
  int repairs = 0;
  // Repairs are only counted for the printed summary; how many there are depends on where the
  // kills fell, so no number is expected.
  for (size_t at = log.find("MessageBase Repaired"); at != std::string::npos;
       at = log.find("MessageBase Repaired", at + 1))
    ++repairs;
  std::cout << kRuns << " runs (seed " << seed << "): " << killed << " killed, "
            << repairs << " repaired, " << stored.size() << " messages stored, "
            << lost << " lost\n";
  EXPECT_EQ(lost, 0) << "seed " << seed;
  // Walking the records must find as many messages as the header's first number says, which also
  // covers messages whose "stored" line was never seen.
  EXPECT_EQ(static_cast<int>(WalkMessageBase(base).messages.size()),
            static_cast<int>(MbfAt(base, 0)));
}

}  // namespace
}  // namespace velt
