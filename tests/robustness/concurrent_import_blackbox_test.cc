// Four velt processes, each a node importing its own packet of 100
// messages into the same message base at the same time, in SLOW mode
// (another node is in use), once alone and once while a fifth process
// takes the header record's lock at random moments. No message may be
// lost, none may overlap another, and the header and index must agree
// with the records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "processor/import/testing/import_board.h"
#include "processor/import/testing/packet_builder.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "tests/blackbox/program_runner.h"

namespace {

using blackbox::ProgramResult;
using blackbox::TempDir;
using velt::testing::BuildPacket;
using velt::testing::PacketMessageParts;

constexpr int kNodes = 4;
constexpr int kEach = 100;

// Node n's host configuration: its own work directory and pointer file,
// host conference 1 into Main Board. NODES.DAT shows node 2 in use, so
// every node runs SLOW.
void WriteNode(const TempDir& dir, int n) {
  std::string host = "HUB" + std::to_string(n);
  std::string work = "WORK" + std::to_string(n);
  dir.Write(host + ".CFG",
            "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\n"
            "CONVERT=0,1\r\nWORKDIR=" +
                work + "\\\r\nNETUSER=NODES.DAT\r\nNODE=" +
                std::to_string(n + 2) + "\r\n");
  std::string ptr;
  for (const velt::testing::BoardConf& c : velt::testing::kImportBoard)
    ptr += velt::testing::PtrRecord(c.name.substr(0, 8),
                                    c.name == "Main Board" ? "0" : "-2", "0",
                                    "0", "0");
  dir.Write(host + ".PTR", ptr);
  std::vector<PacketMessageParts> messages;
  for (int i = 0; i < kEach; ++i) {
    PacketMessageParts m;
    char subject[32];
    std::snprintf(subject, sizeof subject, "Node %d message %03d", n, i);
    m.subject = subject;
    m.lines = {std::string("Text of ") + subject + "."};
    messages.push_back(m);
  }
  dir.Write(work + "/MESSAGES.DAT", BuildPacket(messages));
}

void ImportTogether(bool lockHolder) {
  // The board in memory where the system has such a folder: the appends'
  // commits to disk are what takes the time here, not what is tested.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  TempDir dir;
  velt::testing::WriteBoard(dir.path() + "/", velt::testing::kImportBoard);
  velt::testing::WriteBase(dir.path() + "/", "MSGS/C0", 0, 0, 1000);
  dir.Write("NODES.DAT", std::string(53, ' ') + "U  2" + std::string(49, ' '));
  for (int n = 1; n <= kNodes; ++n) WriteNode(dir, n);

  std::atomic<bool> done{false};
  int holds = 0;
  std::thread holder([&] {
    if (!lockHolder) return;
    std::mt19937 random(std::random_device{}());
    std::string base = dir.path() + "/MSGS/C0";
    while (!done) {
      std::string cmd = blackbox::TestToolsDir() + "/lockholder '" + base +
                        "' 0 128 " + std::to_string(1 + random() % 30) +
                        " >/dev/null";
      if (std::system(cmd.c_str()) == 0) ++holds;
      usleep(static_cast<useconds_t>(random() % 20000));
    }
  });
  std::vector<ProgramResult> results(kNodes);
  std::vector<std::thread> nodes;
  for (int n = 1; n <= kNodes; ++n)
    nodes.emplace_back([&, n] {
      results[static_cast<size_t>(n - 1)] =
          blackbox::RunProgram("velt", {"IMPORT", "HUB" + std::to_string(n)},
                               dir.path(), blackbox::WithFastClock(), 120);
    });
  for (std::thread& t : nodes) t.join();
  done = true;
  holder.join();
  if (lockHolder) {
    EXPECT_GT(holds, 0);
  }

  for (int n = 1; n <= kNodes; ++n) {
    const ProgramResult& r = results[static_cast<size_t>(n - 1)];
    EXPECT_EQ(r.exitCode, 0) << n << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("(SLOW)"), std::string::npos) << n;
  }
  velt::BaseCheck check =
      velt::testing::CheckBaseFiles(dir.path() + "/MSGS/C0");
  EXPECT_TRUE(check.clean()) << check.Text();
  velt::BaseWalk walk = velt::WalkMessageBase(dir.Read("MSGS/C0"));
  ASSERT_TRUE(walk.header);
  EXPECT_EQ(walk.header->HighestMsg, kNodes * kEach);
  EXPECT_EQ(walk.header->ActiveMsgs, kNodes * kEach);
  std::set<std::string> subjects;
  std::set<double> numbers;
  for (const velt::BaseMessage& m : walk.messages) {
    subjects.insert(m.header.Subject);
    numbers.insert(m.Number());
  }
  EXPECT_EQ(walk.messages.size(), size_t{kNodes * kEach});
  EXPECT_EQ(subjects.size(), size_t{kNodes * kEach});
  EXPECT_EQ(numbers.size(), size_t{kNodes * kEach});
  EXPECT_FALSE(dir.Exists("ERROR.LOG")) << dir.Read("ERROR.LOG");
}

TEST(ConcurrentNodes, FourSlowImportsLoseNoMessage) { ImportTogether(false); }

TEST(ConcurrentNodes, FourSlowImportsBesideALockHolderLoseNoMessage) {
  ImportTogether(true);
}

}  // namespace
