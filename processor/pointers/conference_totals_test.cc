// CommitConferenceTotals and BackupPointerFile on an open pointer file.
#include "processor/pointers/conference_totals.h"

#include <gtest/gtest.h>

#include "processor/core/shared_file.h"
#include "processor/pointers/backup.h"
#include "processor/pointers/testing/small_board.h"

namespace velt {
namespace {

using testing::BoardHost;
using testing::PtrRecord;

// Sets the name along with the handle; the backup test below expects the .SAV file beside this
// name.
void OpenPointerFile(testing::HostPieces& run, const std::string& name) {
  run.files.pointerFileName = name;
  run.files.pointerFile =
      SharedFile::Open(run.core, name, platform::Access::kReadWrite, false);
}

TEST(CommitConferenceTotals, StoresThePointerAndAddsTheCounts) {
  BoardHost t;
  t.WriteFile("MYHUB.PTR", PtrRecord("Main", "7", "10", "20", "30") +
                               PtrRecord("Fresh", "-2") +
                               PtrRecord("Big", "5", "999999", "0", "0"));
  testing::HostPieces& run = t.state();
  OpenPointerFile(run, "MYHUB.PTR");
  // The pointer is replaced, 7 by 12, while the counts are added to: 10 + 1, 20 + 2 and 30 + 3.
  CommitConferenceTotals(run.files, 0, 12, 1, 2, 3);
  // Never counted: stays so while nothing is added, counts from 0 after.
  CommitConferenceTotals(run.files, 1, 40, 5, 0, 2);
  // 999999 + 1 needs a seventh digit, which must fit its field without shifting the rest of the
  // record.
  CommitConferenceTotals(run.files, 2, 6, 1, 0, 0);
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main", "12", "11", "22", "33") +
                PtrRecord("Fresh", "40", "5", "-1", "2") +
                PtrRecord("Big", "6", "1000000", "0", "0"));
}

TEST(BackupPointerFile, CopiesTheWholeRecords) {
  BoardHost t;
  std::string records = PtrRecord("Main", "7") + PtrRecord("Echo", "120");
  // The four bytes after the last whole record must not reach the backup.
  t.WriteFile("NET/MYHUB.PTR", records + "torn");
  // An earlier backup of 500 bytes stands in the way; the exact comparison below fails if any of
  // it is left behind the new copy.
  t.WriteFile("NET/MYHUB.SAV", std::string(500, 'o'));
  testing::HostPieces& run = t.state();
  OpenPointerFile(run, "NET\\MYHUB.PTR");
  run.core.trap.activityText = "";
  BackupPointerFile(run.core, run.files);
  EXPECT_EQ(t.ReadFile("NET/MYHUB.SAV"), records);
  EXPECT_NE(t.screen.History().find("Backup: NET\\MYHUB.SAV..."),
            std::string::npos);
  EXPECT_NE(t.screen.History().find("  Done!"), std::string::npos);
  EXPECT_EQ(run.core.trap.activityText, "");
}

}  // namespace
}  // namespace velt
