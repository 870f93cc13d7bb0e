// CommitConferenceTotals and BackupPointerFile on an open pointer file.
#include "processor/pointers/conference_totals.h"

#include <gtest/gtest.h>

#include "processor/console/shared_file.h"
#include "processor/pointers/backup.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/run/run_state.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::PtrRecord;
using testing::TestHost;

void OpenPointerFile(velt::Run& run, const std::string& name) {
  run.pointerFileName = name;
  run.pointerFile =
      SharedFile::Open(run, name, platform::Access::kReadWrite, false);
}

TEST(CommitConferenceTotals, StoresThePointerAndAddsTheCounts) {
  TestHost t;
  t.WriteFile("MYHUB.PTR", PtrRecord("Main", "7", "10", "20", "30") +
                               PtrRecord("Fresh", "-2") +
                               PtrRecord("Big", "5", "999999", "0", "0"));
  velt::Run& run = t.run();
  OpenPointerFile(run, "MYHUB.PTR");
  CommitConferenceTotals(run, 0, 12, 1, 2, 3);
  // Never counted: stays so while nothing is added, counts from 0 after.
  CommitConferenceTotals(run, 1, 40, 5, 0, 2);
  CommitConferenceTotals(run, 2, 6, 1, 0, 0);
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main", "12", "11", "22", "33") +
                PtrRecord("Fresh", "40", "5", "-1", "2") +
                PtrRecord("Big", "6", "1000000", "0", "0"));
}

TEST(BackupPointerFile, CopiesTheWholeRecords) {
  TestHost t;
  std::string records = PtrRecord("Main", "7") + PtrRecord("Echo", "120");
  t.WriteFile("NET/MYHUB.PTR", records + "torn");
  t.WriteFile("NET/MYHUB.SAV", std::string(500, 'o'));
  velt::Run& run = t.run();
  OpenPointerFile(run, "NET\\MYHUB.PTR");
  run.activityText = "";
  BackupPointerFile(run);
  EXPECT_EQ(t.ReadFile("NET/MYHUB.SAV"), records);
  EXPECT_NE(t.screen.History().find("Backup: NET\\MYHUB.SAV..."),
            std::string::npos);
  EXPECT_NE(t.screen.History().find("  Done!"), std::string::npos);
  EXPECT_EQ(run.activityText, "");
}

}  // namespace
}  // namespace velt
