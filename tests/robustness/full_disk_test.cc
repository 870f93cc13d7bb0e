// A disk that fills up at the k-th write of an import and of an export,
// for every k up to the run's last write: the run ends with "Error Code
// 61 ... DISK FULL", leaves nothing in a base that the next append's
// repair does not mend (an unfinished append's tail at most), keeps the
// packet, and the same run then completes on what it left.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "converters/testing/fake_host.h"
#include "fuzz/exchange_board.h"
#include "fuzz/memory_board.h"
#include "platform/fakes/test_util.h"
#include "processor/import/testing/packet_builder.h"
#include "processor/run/run_velt.h"
#include "processor/stores/base_check.h"
#include "processor/stores/base_repair.h"
#include "processor/stores/base_walk.h"

namespace {

using platform::FileOp;

bool FaultHit(const platform::FakeFileSystem& files) {
  return files.Count(FileOp::kWrite) > files.Count(FileOp::kWrite, "", true);
}

// The base and its index once the repair has cut what an unfinished
// append left: the checker must find them whole.
velt::BaseCheck CheckAfterRepair(platform::FakeFileSystem& files,
                                 const std::string& name) {
  std::string base = files.Bytes(name);
  std::string index =
      files.Has(name + ".ndx") ? files.Bytes(name + ".ndx") : "";
  auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()),
                                    s.size());
  };
  velt::BaseRepair plan = velt::PlanBaseRepair(bytes(base), bytes(index));
  velt::ApplyBaseRepair(plan, base, index);
  return velt::CheckMessageBase(base, index);
}

void ExpectDiskFullShown(const converters::testing::FakeHost& fake, int k) {
  std::string screen = fake.screen.History();
  EXPECT_NE(screen.find("Error Code 61"), std::string::npos) << k;
  EXPECT_NE(screen.find(" DISK FULL"), std::string::npos) << k;
}

TEST(FullDisk, ImportAtEveryWrite) {
  std::vector<velt::testing::PacketMessageParts> ms(4);
  const int confs[] = {1, 3, 1, 3};
  for (size_t i = 0; i < ms.size(); ++i) {
    ms[i].conference = confs[i];
    ms[i].subject = "Message " + std::to_string(i);
    ms[i].lines = {"Line one of " + ms[i].subject, std::string(120, 'x')};
  }
  const std::string packet = velt::testing::BuildPacket(ms);
  int k = 1;
  for (;; ++k) {
    ASSERT_LT(k, 5000) << "the import never ends";
    converters::testing::FakeHost fake;
    fuzz::WriteImportBoard(fake.files, packet);
    fake.files.FailWritesFrom(k);
    velt::ImportOutcome outcome;
    bool ended = fuzz::RunImport(fake.host, outcome);
    if (!FaultHit(fake.files)) {
      EXPECT_FALSE(ended);
      break;
    }
    EXPECT_TRUE(ended) << k;
    ExpectDiskFullShown(fake, k);
    EXPECT_TRUE(fake.files.Has("WORK\\MESSAGES.DAT")) << k;
    for (int n : {0, 2}) {
      velt::BaseCheck check = CheckAfterRepair(fake.files, fuzz::BoardBase(n));
      EXPECT_TRUE(check.clean()) << k << " " << n << "\n" << check.Text();
    }

    fake.files.ClearFaults();
    ASSERT_FALSE(fuzz::RunImport(fake.host, outcome)) << k;
    std::set<std::string> subjects;
    for (int n : {0, 2}) {
      const std::string& base = fake.files.Bytes(fuzz::BoardBase(n));
      velt::BaseCheck check = velt::CheckMessageBase(
          base, fake.files.Bytes(fuzz::BoardBase(n) + ".ndx"));
      EXPECT_TRUE(check.clean()) << k << " " << n << "\n" << check.Text();
      for (const velt::BaseMessage& m : velt::WalkMessageBase(base).messages)
        subjects.insert(m.header.Subject);
    }
    EXPECT_EQ(subjects.size(), ms.size()) << k;
  }
  EXPECT_GT(k, 10);
}

TEST(FullDisk, ExportAtEveryWrite) {
  const std::string seed = platform::testing::ReadFile(
      platform::testing::SourceDir() + "/fuzz/corpus/export_scan/written_base");
  size_t indexLength = static_cast<uint8_t>(seed[0]) * size_t{4};
  const std::string index = seed.substr(1, indexLength);
  const std::string base = seed.substr(1 + indexLength);
  int k = 1;
  for (;; ++k) {
    ASSERT_LT(k, 5000) << "the export never ends";
    converters::testing::FakeHost fake;
    fuzz::WriteExportBoard(fake.files, base, index);
    fake.files.FailWritesFrom(k);
    velt::RunVelt(fake.host, "EXPORT MYHUB");
    if (!FaultHit(fake.files)) break;
    ExpectDiskFullShown(fake, k);
    for (int n = 0; n < fuzz::kBoardConferences; ++n) {
      velt::BaseCheck check = CheckAfterRepair(fake.files, fuzz::BoardBase(n));
      EXPECT_FALSE(check.Has(velt::BaseFindingKind::kLocked)) << k << " " << n;
    }
    EXPECT_TRUE(CheckAfterRepair(fake.files, fuzz::BoardBase(0)).clean()) << k;

    fake.files.ClearFaults();
    fake.files.ClearCalls();
    EXPECT_EQ(velt::RunVelt(fake.host, "EXPORT MYHUB"), 0) << k;
    EXPECT_FALSE(FaultHit(fake.files)) << k;
  }
  EXPECT_GT(k, 5);
}

}  // namespace
