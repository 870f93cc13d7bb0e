// SIGINT, SIGTERM and SIGHUP at random moments of real imports and
// exports: each run ends by itself, no base is left "LOCKED" or damaged,
// no pointer passes its base's highest message, and no file is left half
// written (a work message file of whole blocks, no temporary file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/import/testing/import_board.h"
#include "processor/import/testing/packet_builder.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/testing/base_builder.h"
#include "processor/stores/testing/base_check_files.h"
#include "tests/blackbox/program_runner.h"

namespace {

namespace fs = std::filesystem;
using blackbox::ProgramResult;
using blackbox::TempDir;
using velt::testing::kImportBoard;
using velt::testing::PtrRecord;

constexpr int kMessages = 300;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::string Subject(int i) {
  char subject[32];
  std::snprintf(subject, sizeof subject, "Signal test %05d", i);
  return subject;
}

class Board {
 public:
  explicit Board(bool slow) {
    velt::testing::WriteBoard(dir.path() + "/", kImportBoard);
    dir.Write("WORK/.keep", "");
    std::string config =
        "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
        "CONVERT=2,7\r\nWORKDIR=WORK\\\r\n";
    // NODES.DAT shows node 2 in use: node 1 runs SLOW, locking the base
    // for every message.
    if (slow) {
      config += "NETUSER=NODES.DAT\r\nNODE=1\r\n";
      dir.Write("NODES.DAT",
                std::string(53, ' ') + "U  2" + std::string(49, ' '));
    }
    dir.Write("MYHUB.CFG", config);
  }

  void WritePointers(const std::string& main, const std::string& echo) {
    std::string ptr;
    for (const velt::testing::BoardConf& c : kImportBoard)
      ptr += PtrRecord(c.name.substr(0, 8),
                       c.name == "Main Board"  ? main
                       : c.name == "Echo Talk" ? echo
                                               : "-2",
                       "0", "0", "0");
    dir.Write("MYHUB.PTR", ptr);
  }

  ProgramResult Run(const std::string& command, const std::string& marker,
                    int signal) {
    return blackbox::RunProgramSignalled("velt", {command, "MYHUB"}, dir.path(),
                                         blackbox::WithFastClock(), marker,
                                         signal);
  }

  void ExpectLeftWhole(const std::string& what) const {
    for (int conf : {0, 2}) {
      std::string base = "MSGS/C" + std::to_string(conf);
      velt::BaseCheck check = velt::testing::CheckBaseFiles(dir / base);
      EXPECT_TRUE(check.clean()) << what << base << "\n" << check.Text();
      std::string bytes = dir.Read(base);
      ASSERT_GE(bytes.size(), 128u) << what << base;
      EXPECT_EQ(bytes.substr(16, 6), "      ") << what << base;
      velt::BaseWalk walk = velt::WalkMessageBase(bytes);
      std::string ptr =
          dir.Read("MYHUB.PTR").substr(static_cast<size_t>(conf) * 40, 40);
      EXPECT_LE(common::ParseInteger(ptr.substr(8, 7)),
                static_cast<int64_t>(walk.header->HighestMsg))
          << what << base;
    }
    EXPECT_EQ(dir.Read("MYHUB.PTR").size(), kImportBoard.size() * 40) << what;
    if (dir.Exists("WORK/MYHUB.MSG")) {
      EXPECT_EQ(dir.Read("WORK/MYHUB.MSG").size() % 128, 0u) << what;
    }
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      EXPECT_NE(e.path().extension().string(), ".$$$") << what << e.path();
  }

  TempDir dir;
};

// A marker at a random point: one of the messages on the screen, or one
// of the lines before the first.
std::string RandomMarker(std::mt19937& random) {
  if (random() % 5 == 0) return "Reading MYHUB HOST Configuration";
  // Not the first message: the pointer check moves an export's pointer of
  // 0 onto it, so an export never shows it.
  return Subject(1 + static_cast<int>(random() % (kMessages - 1)));
}

// The run with `signal` sent as `marker` shows, and what it leaves.
void RunSignalled(Board& b, const std::string& command,
                  const std::string& marker, int signal) {
  ProgramResult r = b.Run(command, marker, signal);
  std::string what = command + " signal " + std::to_string(signal) + " at \"" +
                     marker + "\": ";
  EXPECT_EQ(r.exitCode, 0) << what << r.out << r.err;
  // The moment came: the signal was sent.
  EXPECT_NE(r.out.find(marker), std::string::npos) << what << r.out;
  b.ExpectLeftWhole(what);
}

TEST(Signals, RandomMomentsOfImports) {
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  std::vector<velt::testing::PacketMessageParts> ms(kMessages);
  for (int i = 0; i < kMessages; ++i) {
    ms[static_cast<size_t>(i)].conference = (i / 50) % 2 ? 7 : 1;
    ms[static_cast<size_t>(i)].subject = Subject(i);
  }
  const std::string packet = velt::testing::BuildPacket(ms);
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 4; ++round)
    for (int signal : kSignals) {
      Board b(round % 2 == 0);
      b.WritePointers("10", "40");
      b.dir.Write("WORK/MESSAGES.DAT", packet);
      RunSignalled(b, "IMPORT", RandomMarker(random), signal);
    }
}

TEST(Signals, RandomMomentsOfExports) {
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  velt::testing::BaseBuilder main(1, 1000);
  for (int i = 0; i < kMessages; ++i) {
    velt::testing::BuiltMessage m;
    m.number = i + 1;
    m.subject = Subject(i);
    main.Add(m);
  }
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 4; ++round)
    for (int signal : kSignals) {
      Board b(round % 2 == 0);
      main.Write(b.dir.path() + "/", "MSGS/C0");
      b.WritePointers("0", "40");
      RunSignalled(b, "EXPORT", RandomMarker(random), signal);
    }
}

}  // namespace
