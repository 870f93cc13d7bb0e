// The pause before processing: its count, and what space, ESC and other
// keys do, in whole runs on the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processor/run/testing/run_bench.h"
#include "processor/session/node_record.h"

namespace velt {
namespace {

using testing::RunBench;

// Must match the printed line character for character, with the single digit standing where the
// template has its number sign.
std::string PauseLine(int n) {
  return "  " + std::to_string(n) +
         " Second Pause [ESC=abort; SPACE=pause; OTHER=continue]  ";
}

// The counts the pause showed, in order.
std::vector<int> Counts(const RunBench& b) {
  // Compares the whole text of each print, so it relies on the pause line being printed in one
  // piece. Repeated counts are kept, which lets a restart show up.
  std::vector<int> counts;
  for (const auto& p : b.t.screen.puts())
    for (int n = 0; n <= 6; ++n)
      if (p.text == PauseLine(n)) counts.push_back(n);
  return counts;
}

TEST(Pause, CountsSixToZeroOneASecond) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig();
  b.Run("EXPORT MYHUB");
  EXPECT_EQ(Counts(b), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  // Each count after the first waits for the next second.
  EXPECT_GE(b.t.clock.elapsedMs(), 6000);
  // The seven counts take six seconds. The upper bound leaves the rest of the run less than two.
  EXPECT_LT(b.t.clock.elapsedMs(), 8000);
  EXPECT_EQ(b.keys.discards(), 1);  // waiting keys were dropped first
  // Conference 1 is not scanned, so 0 and 2 show that the run went on to the export.
  EXPECT_EQ(b.scanned, (std::vector<int>{0, 2}));
}

TEST(Pause, SpaceStartsTheCountAgain) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig();
  // The key comes while 3 is showing. The second time the count passes 3 no key follows, and it
  // runs down to 0.
  b.keys.When(PauseLine(3), ' ');
  b.Run("EXPORT MYHUB");
  EXPECT_EQ(Counts(b), (std::vector<int>{6, 5, 4, 3, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(b.scanned, (std::vector<int>{0, 2}));
}

TEST(Pause, AnotherKeyEndsItAtOnce) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig();
  b.keys.When(PauseLine(5), 'x');
  b.Run("EXPORT MYHUB");
  EXPECT_EQ(Counts(b), (std::vector<int>{6, 5}));
  // Only the step from 6 to 5 costs a second; the key skips the other five.
  EXPECT_LT(b.t.clock.elapsedMs(), 2000);
  EXPECT_EQ(b.scanned, (std::vector<int>{0, 2}));
}

TEST(Pause, EscEndsTheRunWithoutTouchingAnyMailFile) {
  RunBench b;
  b.WriteBoard();
  // With these settings a run that went on would have a packet to unpack and delete, so files left
  // alone prove that ESC stopped it in time.
  b.WriteConfig(
      {"QWKPATH=QWK\\", "KILLQWK=Y", "NETUSER=USERNET.DAT", "NODE=2"});
  b.WritePointers({"5", "-2", "120"});
  b.t.WriteFile("QWK/MYHUB.QWK", "a packet");
  // The bench's day is Tuesday, so Wednesday's log is the one that processing would delete.
  b.t.WriteFile("VERBOSE.WED", "tomorrow's log");
  NodeRecord other;
  other.State = 'A';
  NodeRecordBytes rec = EncodeNodeRecord(other);
  b.t.WriteFile("USERNET.DAT", std::string(rec.begin(), rec.end()));
  // Forgets the calls made by the set-up, so that Removed() below lists only deletions by the run.
  b.t.files().ClearCalls();
  b.keys.When(PauseLine(4), platform::kEscKey);
  b.Run("IMPORT MYHUB");

  EXPECT_EQ(Counts(b), (std::vector<int>{6, 5, 4}));
  EXPECT_TRUE(b.t.commands.records().empty());  // nothing unpacked
  EXPECT_TRUE(b.imported.empty());
  EXPECT_EQ(b.t.ReadFile("QWK/MYHUB.QWK"), "a packet");
  EXPECT_EQ(b.t.ReadFile("VERBOSE.WED"), "tomorrow's log");
  EXPECT_FALSE(b.t.Exists("WORK/MESSAGES.DAT"));
  EXPECT_FALSE(b.t.Exists("MYHUB.RPT"));
  EXPECT_FALSE(b.Shown("Processing MYHUB Mail..."));
  for (const std::string& name : b.t.files().Removed())
    EXPECT_EQ(name.find("VERBOSE"), std::string::npos) << name;
  // This node's record was announced, then freed.
  std::string node = b.t.ReadFile("USERNET.DAT").substr(53, 53);
  EXPECT_EQ(node, std::string(53, ' '));
  // Shows that the node step had run before ESC; without it the blank record would prove nothing.
  EXPECT_TRUE(
      b.Shown("MultiNode AutoSpeed check operation ENABLED "
              "[USERNET.DAT]"));
}

}  // namespace
}  // namespace velt
