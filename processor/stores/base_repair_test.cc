// The repair of what an unfinished append leaves: planned over a real
// board's base damaged one way each, carried out on files, and driven by
// appends that a full disk stops at every one of their writes.
#include "processor/stores/base_repair.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "processor/core/run_end.h"
#include "processor/core/shared_file.h"
#include "processor/stores/base_check.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using Kind = BaseFindingKind;
using platform::FileOp;
using testing::Mbf;
using testing::TestHost;

// The real base (highest 4, lowest 1, four messages of two records at
// records 2, 4, 6 and 8) and the traces an append can leave in it.
struct Sample : testing::SampleBase {
  // Index entry k (from 1).
  void Entry(int k, double record) {
    PutMbf(index, static_cast<size_t>(k - 1) * 4, record);
  }
  // Kills message n (1..4) as the board does: inactive, no index entry,
  // one active message fewer.
  void Kill(int n) {
    base[static_cast<size_t>(2 * n - 1) * 128 + 120] = '\xE2';
    Entry(n, 0);
    PutMbf(base, 8, 3);
  }
  // A message numbered `number` at the end: its header record counting
  // `records`, then `have` - 1 text blocks (fewer than it counts when
  // torn).
  void AddMessage(double number, int records, int have, char active = '\xE1') {
    std::string rec(128, ' ');
    rec.replace(1, 4, Mbf(number));
    rec[9] = static_cast<char>(records);
    rec[120] = active;
    base += rec;
    for (int i = 1; i < have; ++i) base += std::string(128, 'T');
  }
};

BaseRepair Plan(const Sample& s) {
  auto bytes = [](const std::string& f) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(f.data()),
                                    f.size());
  };
  return PlanBaseRepair(bytes(s.base), bytes(s.index));
}

TEST(PlanBaseRepair, CutsWhatAnUnfinishedAppendLeftAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(Sample&)> damage;
    uint64_t keep;  // the base's length after the repair
    std::vector<int64_t> cleared;
    // Nothing left for the checker of what the repair is for.
    bool mended = true;
  };
  const Case cases[] = {
      {"the base as it is", [](Sample&) {}, 1152, {}},
      {"message 5 written, its index entry not",
       [](Sample& s) { s.AddMessage(5, 2, 2); },
       1152,
       {}},
      {"message 5 and its index entry written, the header not raised",
       [](Sample& s) {
         s.AddMessage(5, 2, 2);
         s.Entry(5, 10);
       },
       1152,
       {5}},
      {"an index entry past the highest number alone",
       [](Sample& s) { s.Entry(9, 40); },
       1152,
       {9}},
      {"message 5 counts 3 records, 2 are there",
       [](Sample& s) { s.AddMessage(5, 3, 2); },
       1152,
       {}},
      {"message 5 cut inside its header record",
       [](Sample& s) {
         s.AddMessage(5, 2, 1);
         s.base.resize(1152 + 60);
       },
       1152,
       {}},
      {"message 5 cut inside its text block",
       [](Sample& s) {
         s.AddMessage(5, 2, 2);
         s.base.resize(1152 + 128 + 50);
       },
       1152,
       {}},
      {"zero records a crash left at the end",
       [](Sample& s) { s.base += std::string(300, '\0'); },
       1152,
       {}},
      {"the index cut inside an entry",
       [](Sample& s) { s.index += "\x01\x02\x03"; },
       1152,
       {}},
      // Killed messages without an index entry are the board's own, in the
      // middle and at the end; a tail after the killed last one goes.
      {"message 2 killed", [](Sample& s) { s.Kill(2); }, 1152, {}},
      {"message 4 killed", [](Sample& s) { s.Kill(4); }, 1152, {}},
      {"message 4 killed, message 5 unfinished",
       [](Sample& s) {
         s.Kill(4);
         s.AddMessage(5, 2, 2);
       },
       1152,
       {}},
      {"a killed message after the last indexed one, then message 5",
       [](Sample& s) {
         s.AddMessage(7, 2, 2, '\xE2');
         s.AddMessage(5, 2, 2);
       },
       1408,
       {}},
      {"every message killed, message 5 unfinished",
       [](Sample& s) {
         for (int n = 1; n <= 4; ++n) s.Kill(n);
         s.AddMessage(5, 1, 1);
       },
       1152,
       {}},
      // Damage no unfinished append leaves stays for the sysop.
      {"an active message numbered 4 without its entry",
       [](Sample& s) { s.Entry(4, 0); },
       1152,
       {},
       false},
      {"data past a header counting 0 records",
       [](Sample& s) {
         s.AddMessage(5, 0, 1);
         s.base += "data";
       },
       1152 + 128 + 4,
       {},
       false},
      {"the last index entry points at a text block",
       [](Sample& s) {
         s.Entry(4, 9);
         s.AddMessage(5, 2, 2);
       },
       1408,
       {},
       false},
      {"lowest above the highest number",
       [](Sample& s) {
         s.PutMbf(s.base, 4, 9);
         s.AddMessage(5, 2, 2);
       },
       1408,
       {},
       false},
  };
  for (const Case& c : cases) {
    Sample s;
    c.damage(s);
    BaseRepair plan = Plan(s);
    EXPECT_EQ(plan.baseKeep, c.keep) << c.what;
    EXPECT_EQ(plan.clearedEntries, c.cleared) << c.what;
    EXPECT_EQ(plan.indexKeep, 4096u * 4) << c.what;
    std::string before = s.base, beforeIndex = s.index;
    ApplyBaseRepair(plan, s.base, s.index);
    EXPECT_EQ(s.base, before.substr(0, c.keep)) << c.what;
    // What the repair is for leaves nothing for the checker to find.
    BaseCheck check = CheckMessageBase(s.base, s.index);
    for (Kind k : {Kind::kTornRecord, Kind::kRunsPastTheEnd, Kind::kTornIndex,
                   Kind::kUnindexedTail, Kind::kIndexPastTheEnd})
      EXPECT_TRUE(!c.mended || !check.Has(k)) << c.what << check.Text();
    EXPECT_TRUE(plan.Needed() || s.index == beforeIndex) << c.what;
  }
}

TEST(PlanBaseRepair, NamesWhatWasDone) {
  Sample s;
  s.AddMessage(5, 3, 2);
  s.base += "torn";
  s.Entry(5, 10);
  s.Entry(7, 12);
  s.index += "xy";
  BaseRepair plan = Plan(s);
  EXPECT_EQ(plan.Text("MSGS\\MAIN"),
            "MessageBase Repaired: MSGS\\MAIN (cut 2 records and 4 bytes "
            "after record 9, cleared 2 index entries from entry 5, past the "
            "highest number 4, cut a partial index entry of 2 bytes)");
  plan.clearedEntries = {5};
  plan.indexKeep = plan.indexLength;
  plan.baseKeep = plan.baseLength - 128;
  EXPECT_EQ(plan.Text("B"),
            "MessageBase Repaired: B (cut 1 record after record 10, cleared "
            "index entry 5, past the highest number 4)");
}

// The sample base in a test directory as B and B.ndx, opened as the writer
// opens it.
struct OpenSample {
  TestHost t;
  std::unique_ptr<SharedFile> base, index;

  explicit OpenSample(const Sample& s) {
    t.WriteFile("B", s.base);
    t.WriteFile("B.ndx", s.index);
    base = SharedFile::Open(t.core(), "B", platform::Access::kReadWrite, false);
    index = SharedFile::Open(t.core(), "B.ndx", platform::Access::kReadWrite,
                             false);
    t.files().ClearCalls();
  }
  int Writes(std::string_view name = "B*") {
    return t.files().Count(FileOp::kWrite, name) +
           t.files().Count(FileOp::kTruncate, name);
  }
};

TEST(RepairMessageBase, AWholeBaseIsNotWritten) {
  const std::function<void(Sample&)> bases[] = {
      [](Sample&) {},
      [](Sample& s) { s.Kill(2); },
      [](Sample& s) { s.Kill(4); },
      [](Sample& s) { s.AddMessage(5, 2, 2, '\xE2'); },
  };
  for (bool locked : {false, true}) {
    for (size_t i = 0; i < std::size(bases); ++i) {
      Sample s;
      bases[i](s);
      OpenSample o(s);
      EXPECT_FALSE(
          RepairMessageBase(o.t.core(), *o.base, *o.index, "B", locked))
          << i;
      EXPECT_EQ(o.Writes(), 0) << i;
      EXPECT_EQ(o.t.ReadFile("B"), s.base) << i;
      EXPECT_EQ(o.t.ReadFile("B.ndx"), s.index) << i;
      EXPECT_FALSE(o.t.Exists("ERROR.LOG")) << i;
    }
  }
}

TEST(RepairMessageBase, FastModeTakesTheLockFieldForTheRepair) {
  Sample s;
  s.AddMessage(5, 2, 2);
  s.Entry(5, 10);
  OpenSample o(s);
  EXPECT_TRUE(RepairMessageBase(o.t.core(), *o.base, *o.index, "B", false));
  Sample whole;
  EXPECT_EQ(o.t.ReadFile("B"), whole.base);
  EXPECT_EQ(o.t.ReadFile("B.ndx"), whole.index);
  // "LOCKED" written and the spaces written back.
  std::vector<std::string> headerWrites;
  for (const auto& call : o.t.files().calls())
    if (call.op == FileOp::kWrite && call.name == "B" && call.offset == 0)
      headerWrites.push_back(call.name);
  EXPECT_EQ(headerWrites.size(), 2u);
  EXPECT_EQ(o.t.files().Count(FileOp::kSync, "B"), 2);
  EXPECT_EQ(o.t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  MessageBase Repaired: B (cut 2 records after "
            "record 9, cleared index entry 5, past the highest number 4) \r\n");

  // A lock field already set is left as FAST mode leaves it.
  Sample locked;
  locked.base.replace(16, 6, "LOCKED");
  locked.AddMessage(5, 2, 2);
  OpenSample l(locked);
  EXPECT_TRUE(RepairMessageBase(l.t.core(), *l.base, *l.index, "B", false));
  EXPECT_EQ(l.t.ReadFile("B"), locked.base.substr(0, 1152));
  EXPECT_EQ(l.Writes("B"), 1);  // the cut
}

// A base of three messages (the second killed) that an append in `mode`
// goes into; a full disk from the k-th write to the base or its index on.
struct Crash {
  TestHost t;
  int16_t mode;
  std::vector<std::string> blocks{"New text\xE3"};

  explicit Crash(int16_t lockMode) : mode(lockMode) {
    Sample s;
    s.Kill(2);
    t.WriteFile("B", s.base);
    t.WriteFile("B.ndx", s.index);
  }
  double Append(const std::string& sender) {
    MessageBaseWriter writer(t.core());
    MessageToStore m = NetworkMessage("B", sender, "ALL", "Hi", blocks, mode);
    return writer.Append(m);
  }
  void DiskFullFrom(int k) {
    auto writes = std::make_shared<int>(0);
    t.files().SetHook([writes, k](FileOp op, const std::string& name) {
      bool base = name == "B" || name == "B.ndx";
      return op == FileOp::kWrite && base && ++*writes >= k
                 ? platform::kDiskFull
                 : 0;
    });
  }
  int BaseWrites() {
    return t.files().Count(FileOp::kWrite, "B") +
           t.files().Count(FileOp::kWrite, "B.ndx");
  }
};

TEST(RepairMessageBase, AnAppendStoppedAtEachWriteIsRepairedByTheNext) {
  for (int16_t mode : {kFastMode, kSlowMode}) {
    int writes = 0;
    {
      Crash whole(mode);
      ASSERT_EQ(whole.Append("FIRST"), 5);
      writes = whole.BaseWrites();
    }
    ASSERT_GE(writes, mode == kFastMode ? 3 : 5);
    for (int k = 1; k <= writes; ++k) {
      std::string what = std::string(mode == kFastMode ? "FAST" : "SLOW") +
                         ", write " + std::to_string(k) + " of " +
                         std::to_string(writes);
      Crash c(mode);
      std::string before = c.t.ReadFile("B");
      c.DiskFullFrom(k);
      EXPECT_THROW(c.Append("FIRST"), RunEnd) << what;
      c.t.files().ClearFaults();
      EXPECT_NE(c.t.ReadFile("ERROR.LOG").find("Error Code 61"),
                std::string::npos)
          << what;

      // Whole, or what the repair is for.
      BaseCheck crashed = testing::CheckBaseFiles(c.t.dir() + "B");
      bool tail = crashed.Has(Kind::kUnindexedTail) ||
                  crashed.Has(Kind::kHighestDisagrees);
      for (const BaseFinding& f : crashed.findings)
        EXPECT_TRUE(f.kind == Kind::kUnindexedTail ||
                    f.kind == Kind::kHighestDisagrees ||
                    f.kind == Kind::kActiveDisagrees || f.kind == Kind::kLocked)
            << what << ": " << f.text;

      // The first message is stored once the header counts it.
      int first = WalkMessageBase(c.t.ReadFile("B")).header->HighestMsg == 5;
      c.t.NewCore();
      EXPECT_EQ(c.Append("SECOND"), 5 + first) << what;
      BaseCheck after = testing::CheckBaseFiles(c.t.dir() + "B");
      EXPECT_TRUE(after.clean()) << what << ":\n" << after.Text();
      std::string log = c.t.ReadFile("ERROR.LOG");
      EXPECT_EQ(log.find("MessageBase Repaired: B (cut 2 records after "
                         "record 9") != std::string::npos,
                tail)
          << what << ": " << log;
      // The messages before stay as they were, the new one follows whole.
      std::string base = c.t.ReadFile("B");
      ASSERT_EQ(base.size(), 1152u + 256 * (1 + first)) << what;
      EXPECT_EQ(base.substr(128, 1024), before.substr(128, 1024)) << what;
      BaseWalk walk = WalkMessageBase(base);
      ASSERT_EQ(walk.messages.size(), 5u + first) << what;
      EXPECT_EQ(walk.messages.back().Number(), 5 + first) << what;
      EXPECT_EQ(walk.messages.back().header.FromField.substr(0, 7), "SECOND ")
          << what;
      EXPECT_EQ(walk.messages.back().text.substr(0, 9), "New text\xE3") << what;
    }
  }
}

TEST(RepairMessageBase, OncePerBaseInARun) {
  Sample s;
  s.AddMessage(5, 2, 2);
  TestHost t;
  t.WriteFile("B", s.base);
  t.WriteFile("B.ndx", s.index);
  MessageBaseWriter writer(t.core());
  std::vector<std::string> blocks{"x\xE3"};
  MessageToStore m = NetworkMessage("B", "A", "ALL", "Hi", blocks);
  EXPECT_EQ(writer.Append(m), 5);
  int indexReads = t.files().Count(FileOp::kRead, "B.ndx");
  writer.Close();
  EXPECT_EQ(writer.Append(m), 6);
  EXPECT_EQ(writer.Append(m), 7);
  EXPECT_EQ(t.files().Count(FileOp::kRead, "B.ndx"), indexReads);
  EXPECT_TRUE(testing::CheckBaseFiles(t.dir() + "B").clean());
}

}  // namespace
}  // namespace velt
