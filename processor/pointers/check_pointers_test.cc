/*
 * Puts one pointer in each situation the check tells apart, runs CheckPointers once, and compares
 * the whole pointer file, the error log and the screen. Records that must not change are compared
 * too, so a write to the wrong conference shows up.
 */
#include "processor/pointers/check_pointers.h"

#include <gtest/gtest.h>

#include "processor/core/shared_file.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/testing/small_board.h"

namespace velt {
namespace {

using testing::BoardConf;
using testing::BoardHost;
using testing::PrepareRun;
using testing::PtrRecord;
using testing::WriteBoard;

// Opens just the two files the check reads, without OpenHostState, whose set-up could alter the
// pointers before the check sees them.
void OpenFiles(testing::HostPieces& run) {
  OpenConferenceTable(run.core, run.files, run.request.confTableName,
                      run.request.confCount);
  run.files.pointerFile = SharedFile::Open(run.core, "MYHUB.PTR",
                                           platform::Access::kReadWrite, false);
}

TEST(CheckPointers, KeepsEveryPointerInsideItsBase) {
  // The numbers are the base's highest and lowest message, then whether the conference is
  // networked; the last flag of "Gone" leaves its base out.
  const std::vector<BoardConf> board = {
      {"Low", 250, 100, true},     {"Negative", 250, 100, true},
      {"High", 250, 100, true},    {"Inside", 250, 100, true},
      {"Local", 250, 100, false},  {"Gone", 0, 0, true, false},
      {"Beyond", 250, 100, false},
  };
  BoardHost t;
  WriteBoard(t, board);
  // After the name come the pointer and three counters; counters left out stand at -1, never
  // counted.
  t.WriteFile(
      "MYHUB.PTR",
      PtrRecord("Low", "50", "-1", "3", "-1") + PtrRecord("Negative", "-2") +
          PtrRecord("High", "300", "1", "2", "3") + PtrRecord("Inside", "180") +
          PtrRecord("Local", "5") + PtrRecord("Gone", "70", "1", "1", "1") +
          PtrRecord("Beyond", "5"));
  testing::HostPieces& run = t.state();
  PrepareRun(run, board, "EXPORT");
  // Conference 6 is exchanged but lies above maxLocal: not checked.
  run.maps.confMap[6] = 9;
  OpenFiles(run);
  CheckPointers(run.core, run.files, run.maps, run.request.hostId);

  // Low (50) goes to the highest and Negative (-2) to the lowest, both with their -1 counters set
  // to 0. High (300) comes down to 250 with its counts kept. The other four records stay byte for
  // byte, their -1 marks included.
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            PtrRecord("Low", "250", "0", "3", "0") +
                PtrRecord("Negative", "100", "0", "0", "0") +
                PtrRecord("High", "250", "1", "2", "3") +
                PtrRecord("Inside", "180") + PtrRecord("Local", "5") +
                PtrRecord("Gone", "70", "1", "1", "1") +
                PtrRecord("Beyond", "5"));
  // The line for Gone comes from reading its base; no reset line follows, because its pointer of
  // 70 is kept.
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>    MYHUB Reset low pointer Low          \r\n"
            "<01-26-1993 10:30>    MYHUB Reset low pointer Negative     \r\n"
            "<01-26-1993 10:30>    MYHUB Reset high pointer High         \r\n"
            "<01-26-1993 10:30>  MessageBase Missing: MSGS\\C5 Messagebase "
            "MSGS\\C5 - verify it exists!\r\n");
  std::string shown = t.screen.History();
  EXPECT_NE(shown.find("Checking pointers against message bases"),
            std::string::npos);
  EXPECT_NE(shown.find(" RESET High        "), std::string::npos);
  EXPECT_NE(shown.find("[Inside      ]"), std::string::npos);
}

}  // namespace
}  // namespace velt
