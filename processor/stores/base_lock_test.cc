// The "LOCKED" protocol with the fake clock: each wait for the seconds to
// change moves the clock by a second.
#include "processor/stores/base_lock.h"

#include <gtest/gtest.h>

#include <vector>

#include "processor/stores/message_base_writer.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::BaseHeaderBytes;
using testing::TestHost;
using testing::WriteBase;

MessageToStore Message(int16_t mode, const std::vector<std::string>& blocks) {
  MessageToStore m =
      NetworkMessage("MSGS\\MAIN", "SYSOP", "ALL", "Hello", blocks, mode);
  m.date = "01-20-93";
  m.time = "09:15";
  return m;
}

double AppendMessage(Core& core, MessageToStore& m) {
  MessageBaseWriter writer(core);
  return writer.Append(m);
}

TEST(BaseLock, SlowModeLeavesTheFieldFreeAfterTheAppend) {
  TestHost t;
  WriteBase(t, "MSGS/MAIN", 4, 1, 100, "      ", 4);
  std::vector<std::string> blocks{"text"};
  MessageToStore m = Message(kSlowMode, blocks);
  EXPECT_EQ(AppendMessage(t.core(), m), 5);
  EXPECT_EQ(t.ReadFile("MSGS/MAIN").substr(0, 128),
            BaseHeaderBytes(5, 1, 5, "      "));
  EXPECT_EQ(t.clock.elapsedMs(), 0);  // a free base is taken at once
  EXPECT_EQ(t.screen.History().find("Locked"), std::string::npos);
}

TEST(BaseLock, StaleLockIsForcedAfterThirtyTries) {
  TestHost t;
  WriteBase(t, "MSGS/MAIN", 4, 1, 100, "LOCKED", 4);
  std::vector<std::string> blocks{"text"};
  MessageToStore m = Message(kSlowMode, blocks);
  EXPECT_EQ(AppendMessage(t.core(), m), 5);

  EXPECT_EQ(t.ReadFile("MSGS/MAIN").substr(0, 128),
            BaseHeaderBytes(5, 1, 5, "      "));
  EXPECT_EQ(t.ReadFile("MSGS/MAIN").size(), 3u * 128);
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  Forced Messagebase Open: MSGS\\MAIN \r\n");

  // The count of tries left, in place at column 2, from 30 down to 1.
  std::vector<std::string> counts;
  bool forcedShown = false;
  for (const auto& p : t.screen.puts()) {
    if (p.text.rfind("Locked", 0) == 0) {
      EXPECT_EQ(p.col, 2);
      EXPECT_EQ(p.attr & 0x0F, 7);
      counts.push_back(p.text);
    }
    if (p.text == "FORCED MESSAGE-BASE ENTRY!") {
      forcedShown = true;
      EXPECT_EQ(p.col, 40);
      EXPECT_EQ(p.attr & 0x8F, 0x8C);  // blinking light red
    }
  }
  ASSERT_EQ(counts.size(), 30u);
  EXPECT_EQ(counts.front(), "Locked 30 ");
  EXPECT_EQ(counts.back(), "Locked 1 ");
  EXPECT_TRUE(forcedShown);
  EXPECT_GE(t.clock.elapsedMs(), 29000);
  EXPECT_LE(t.clock.elapsedMs(), 31000);
}

TEST(BaseLock, FastModeIgnoresTheLockField) {
  TestHost t;
  WriteBase(t, "MSGS/MAIN", 4, 1, 100, "LOCKED", 4);
  std::vector<std::string> blocks{"text"};
  MessageToStore m = Message(kFastMode, blocks);
  EXPECT_EQ(AppendMessage(t.core(), m), 5);
  EXPECT_EQ(t.ReadFile("MSGS/MAIN").substr(0, 128),
            BaseHeaderBytes(5, 1, 5, "LOCKED"));
  EXPECT_EQ(t.clock.elapsedMs(), 0);
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

// A sharing conflict anywhere in the header's read-lock-write steps is
// waited out once (DOSLOCK 1) and the message is stored exactly once: the
// active count goes up by one however often a step was repeated.
TEST(BaseLock, ConflictsOnTheHeaderAreRetriedWithoutCountingTwice) {
  using platform::FileOp;
  struct Case {
    const char* what;
    FileOp op;
    int skip;  // matching calls on the base let through first
  };
  const Case cases[] = {
      {"lock before testing the field", FileOp::kLock, 0},
      {"read of the field", FileOp::kRead, 0},
      {"lock before the new highest number", FileOp::kLock, 1},
      {"read before the new highest number", FileOp::kRead, 1},
      {"write of the new highest number", FileOp::kWrite, 2},
      {"read before freeing the field", FileOp::kRead, 2},
      {"write freeing the field", FileOp::kWrite, 3},
  };
  for (const Case& c : cases) {
    TestHost t;
    WriteBase(t, "MSGS/MAIN", 4, 1, 100, "      ", 4);
    t.files().FailAfter(c.op, "MAIN", c.skip, platform::kSharingConflict, 1);
    std::vector<std::string> blocks{"text"};
    MessageToStore m = Message(kSlowMode, blocks);
    EXPECT_EQ(AppendMessage(t.core(), m), 5) << c.what;
    EXPECT_EQ(t.ReadFile("MSGS/MAIN").substr(0, 128),
              BaseHeaderBytes(5, 1, 5, "      "))
        << c.what;
    EXPECT_EQ(t.ReadFile("MSGS/MAIN").size(), 3u * 128) << c.what;
    EXPECT_EQ(t.core().trap.lockRetryCount, 1) << c.what;
    EXPECT_NE(t.screen.History().find("DOSLOCK 1"), std::string::npos)
        << c.what;
  }
}

// The order other nodes rely on: the lock taken and committed, then the
// message records, the index entry, the header's numbers, the lock given
// back, and the index and the base committed.
TEST(BaseLock, WritesComeInTheFixedOrder) {
  using platform::FileOp;
  TestHost t;
  WriteBase(t, "MSGS/MAIN", 4, 1, 100, "      ", 4);
  std::vector<std::string> blocks{"text"};
  MessageToStore m = Message(kSlowMode, blocks);
  t.files().ClearCalls();
  ASSERT_EQ(AppendMessage(t.core(), m), 5);
  std::vector<std::string> seen;
  for (const auto& call : t.files().calls()) {
    const char* op = call.op == FileOp::kWrite    ? "write"
                     : call.op == FileOp::kSync   ? "sync"
                     : call.op == FileOp::kLock   ? "lock"
                     : call.op == FileOp::kUnlock ? "unlock"
                                                  : nullptr;
    if (!op) continue;
    std::string name = call.name.substr(call.name.find_last_of('\\') + 1);
    std::string what = std::string(op) + " " + name;
    if (call.op != FileOp::kSync)
      what +=
          " " + std::to_string(call.offset) + "+" + std::to_string(call.length);
    seen.push_back(what);
  }
  const std::vector<std::string> expected = {
      // Test and set of the lock field under the header's record lock.
      "lock MAIN 0+128",     "write MAIN 0+128", "sync MAIN",
      "unlock MAIN 0+128",
      "write MAIN 128+256",   // header record and text block
      "write MAIN.ndx 16+4",  // entry 5 for message 5
      "lock MAIN 0+128",     "write MAIN 0+128", "unlock MAIN 0+128",
      "lock MAIN 0+128",     "write MAIN 0+128", "unlock MAIN 0+128",
      "sync MAIN.ndx",       "sync MAIN"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace velt
