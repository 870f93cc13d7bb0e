/*
 * Drives the trap, the existence test, deletion and the error log against a test host with its own
 * screen, clock, keyboard and files. Some tests hand a Status straight to HandleFailure; others
 * make the host's files fail and go through SharedFile or FileExists, so that the callers' retry
 * loops are covered too. Results are read back from the screen, from ERROR.LOG and from the trap's
 * counters. RunEnd stands for the end of the run, so a test can go on to look at what was left
 * behind.
 */
#include "processor/core/error_trap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fakes/nonregular_files.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/run_end.h"
#include "processor/core/shared_file.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using platform::Status;

// Plays the caller's part by hand: the trap only says kRetry, and repeating the operation is left
// to the loop.
TEST(ErrorTrap, SharingConflictIsRetriedWithTheCountShownInPlace) {
  testing::TestHost t;
  Core& core = t.core();
  core.console.Locate(20, 1);
  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_EQ(core.trap.HandleFailure(Status::Fail(platform::kSharingConflict),
                                      attempt),
              TrapAction::kRetry);
  EXPECT_EQ(core.trap.lockRetryCount, 3);
  EXPECT_EQ(core.trap.lockRetried, 1);
  // Each retry overwrote the last one on the same row, in blinking white.
  EXPECT_EQ(t.screen.TextAt(20, 2, 9), "DOSLOCK 3");
  // Bright white 15 plus blink 16 is 31: the low four bits give 0x0F, the blink bit becomes 0x80
  // and the black background adds nothing.
  EXPECT_EQ(t.screen.CellAt(20, 2).attr, 0x8F);
  EXPECT_NE(t.screen.History().find("DOSLOCK 1|DOSLOCK 2|DOSLOCK 3"),
            std::string::npos);
  // About a second was waited each time.
  EXPECT_GE(t.clock.elapsedMs(), 2000);
  // Three waits can take as little as two seconds, as the first may begin part-way through a
  // second.
  EXPECT_LE(t.clock.elapsedMs(), 3000);
}

TEST(ErrorTrap, RecordHeldThreeTimesIsReadAfterThreeRetries) {
  testing::TestHost t;
  // Two records of 128 bytes. Reading 'm' back as record 2 shows that records are numbered from 1.
  t.WriteFile("MSGS/MAIN", std::string(128, 'h') + std::string(128, 'm'));
  t.files().FailNext(platform::FileOp::kRead, "MAIN",
                     platform::kSharingConflict, 3);
  Core& core = t.core();
  auto base =
      SharedFile::Open(core, "msgs\\main", platform::Access::kRead, false);
  ASSERT_TRUE(base);
  core.console.Locate(14, 1);
  uint8_t rec[128];
  EXPECT_EQ(base->ReadRecord(2, rec), 128u);
  EXPECT_EQ(rec[0], 'm');
  EXPECT_EQ(t.screen.History(), "DOSLOCK 1|DOSLOCK 2|DOSLOCK 3");
  EXPECT_EQ(t.screen.TextAt(14, 2, 9), "DOSLOCK 3");
  EXPECT_EQ(core.trap.lockRetryCount, 3);
  // Three refused reads and the one that succeeds.
  EXPECT_EQ(t.files().Count(platform::FileOp::kRead, "MAIN"), 4);
}

TEST(ErrorTrap, WriteToAFullDiskEndsTheRunWithDiskFull) {
  testing::TestHost t;
  Core& core = t.core();
  auto work =
      SharedFile::Open(core, "MYHUB.MSG", platform::Access::kReadWrite, true);
  t.files().FailAlways(platform::FileOp::kWrite, "MYHUB.MSG",
                       platform::kDiskFull);
  EXPECT_THROW(work->Append("block"), RunEnd);
  // With no activity in progress the message names the file instead.
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  Error Code 61  MYHUB.MSG DISK FULL \r\n");
}

TEST(ErrorTrap, EscDuringRetriesEndsWithTheFatalMessage) {
  testing::TestHost t;
  Core& core = t.core();
  core.trap.activityText = "Appending to C:\\PCB\\MAIN\\MSGS";
  // No key is waiting yet, so this conflict is simply retried; the next one finds ESC.
  core.trap.HandleFailure(Status::Fail(platform::kSharingConflict), 0);
  t.keyboard.Press(platform::kEscKey);
  EXPECT_THROW(
      core.trap.HandleFailure(Status::Fail(platform::kSharingConflict), 1),
      RunEnd);
  // The activity stands twice because FatalExit puts it in the message and AppendErrorLog adds it
  // to the line again.
  EXPECT_EQ(
      t.ReadFile("ERROR.LOG"),
      "<01-26-1993 10:30>  Error Code 70  Appending to C:\\PCB\\MAIN\\MSGS "
      "Appending to C:\\PCB\\MAIN\\MSGS\r\n");
}

TEST(ErrorTrap, SixtyConflictsAreRetriedAndTheSixtyFirstEndsTheRun) {
  testing::TestHost t;
  Core& core = t.core();
  // The attempt stays 0 throughout: the limit goes by lockRetryCount, which runs on across
  // operations, not by the tries of one of them.
  for (int i = 0; i < 60; ++i)
    ASSERT_EQ(
        core.trap.HandleFailure(Status::Fail(platform::kSharingConflict), 0),
        TrapAction::kRetry);
  // This call raises the count to 61, the first value above kSharingRetryLimit.
  EXPECT_THROW(
      core.trap.HandleFailure(Status::Fail(platform::kSharingConflict), 0),
      RunEnd);
  EXPECT_NE(t.ReadFile("ERROR.LOG").find("Error Code 70"), std::string::npos);
}

TEST(ErrorTrap, DiskFullEndsWithErrorAndTheDiskFullMessage) {
  testing::TestHost t;
  Core& core = t.core();
  EXPECT_THROW(core.trap.HandleFailure(Status::Fail(platform::kDiskFull), 0),
               RunEnd);
  // Neither activity nor file name is known, so the two spaces after the code are followed at once
  // by " DISK FULL", which makes three.
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  Error Code 61   DISK FULL \r\n");
  std::string history = t.screen.History();
  // History sets '|' between separate prints, even on one row.
  EXPECT_NE(history.find("ERROR!|Error Code 61   DISK FULL"), std::string::npos)
      << history;
  bool blinkingRed = false;
  // 0x8C is light red 12 with the blink bit 0x80 on black.
  for (const auto& p : t.screen.puts())
    if (p.text == "ERROR!") blinkingRed = p.attr == 0x8C;
  EXPECT_TRUE(blinkingRed);
}

TEST(ErrorTrap, FailureInsideTheFatalExitIsUnrecoverable) {
  testing::TestHost t;
  Core& core = t.core();
  // The error log cannot be written: its name is a directory.
  t.WriteFile("ERROR.LOG/x", "");
  // The device error starts the fatal exit. Logging its message then fails as well, and that
  // second failure enters HandleFailure with inFatalExit_ set, which leads to UnrecoverableExit.
  EXPECT_THROW(core.trap.HandleFailure(Status::Fail(platform::kDeviceIo), 0),
               RunEnd);
  std::string history = t.screen.History();
  EXPECT_NE(history.find("Unrecoverable Error!"), std::string::npos) << history;
  // The number shown belongs to the log's failure, not to the device error that began the exit, so
  // it is left open here.
  EXPECT_NE(history.find("|Code "), std::string::npos) << history;
  // The bells tell this exit from the ordinary fatal one, which rings none.
  EXPECT_EQ(t.screen.bells(), 3);
}

TEST(ErrorTrap, MissingPathIsBoundedOutsideExistenceTests) {
  testing::TestHost t;
  Core& core = t.core();
  // Attempts 0 to 4 are retried; attempt 5 reaches kPathRetryLimit and ends the run below.
  for (int attempt = 0; attempt < kPathRetryLimit; ++attempt)
    EXPECT_EQ(
        core.trap.HandleFailure(Status::Fail(platform::kPathNotFound), attempt),
        TrapAction::kRetry);
  EXPECT_THROW(core.trap.HandleFailure(Status::Fail(platform::kPathNotFound,
                                                    "Drive C: is not mapped"),
                                       kPathRetryLimit),
               RunEnd);
  // The detail is logged by ShowErrorAndExit on a line of its own, before FatalExit adds the one
  // with the code.
  std::string log = t.ReadFile("ERROR.LOG");
  EXPECT_NE(log.find("Drive C: is not mapped"), std::string::npos) << log;
  EXPECT_NE(log.find("Error Code 76"), std::string::npos) << log;
}

TEST(ErrorTrap, UnsetDriveVariableIsToldOnceWhateverNeedsIt) {
  testing::TestHost t;  // no DOSDRIVE_C
  Core& core = t.core();
  core.console.Locate(7, 1);
  core.console.Color(kLightGreen);
  core.console.Print("Reading MYHUB HOST Configuration  ");
  // The existence test stays quiet about a missing path, but the trap tells drive notices before
  // it looks at probeState. The text printed above left the cursor in mid-line, so the notice
  // starts on row 8.
  EXPECT_FALSE(FileExists(core, "C:\\PCB\\MAIN\\MSGS"));
  // On a line of its own, in yellow; the colour in force comes back.
  EXPECT_EQ(t.screen.TextAt(8, 1, 57),
            "DOSDRIVE_C is not set: C:\\PCB\\MAIN\\MSGS cannot be reached");
  EXPECT_EQ(t.screen.CellAt(8, 1).attr, 0x0E);
  EXPECT_EQ(core.console.foreground(), kLightGreen);
  // Another path on the same letter, in lower case: only the first such name of a letter is
  // reported.
  EXPECT_FALSE(FileExists(core, "c:\\PCB\\OTHER\\MSGS"));
  // A name that is opened, not tested: the run ends, the drive not told
  // again.
  EXPECT_THROW(
      SharedFile::Open(core, "C:\\PCB\\CNAMES", platform::Access::kRead, false),
      RunEnd);
  std::string log = t.ReadFile("ERROR.LOG");
  std::string told = "DOSDRIVE_C is not set";
  size_t first = log.find(told);
  ASSERT_NE(first, std::string::npos) << log;
  // Searching from one past the first hit finds a second notice, if there is one.
  EXPECT_EQ(log.find(told, first + 1), std::string::npos) << log;
  EXPECT_EQ(log.find("is not mapped"), std::string::npos) << log;
  EXPECT_NE(log.find("Error Code 76"), std::string::npos) << log;
  std::string history = t.screen.History();
  EXPECT_EQ(history.find(told, history.find(told) + 1), std::string::npos)
      << history;
}

TEST(FileExists, AbsentSilentlyInMissingDirectoryAndEmptyFileDeleted) {
  testing::TestHost t;
  Core& core = t.core();
  EXPECT_FALSE(FileExists(core, "NOSUCH\\DIR\\FILE.DAT"));
  // The trap sets 76 when the directory is missing; FileExists must put 0 back, or later failures
  // would be handled in the wrong state.
  EXPECT_EQ(core.trap.probeState, 0);
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
  EXPECT_EQ(t.screen.History(), "");

  // Asking about a name must not leave a new file behind.
  EXPECT_FALSE(FileExists(core, "NEW.DAT"));
  EXPECT_FALSE(t.Exists("NEW.DAT"));
  t.WriteFile("EMPTY.DAT", "");
  // An empty file counts as absent and is removed by the question itself, so this call changes the
  // disk.
  EXPECT_FALSE(FileExists(core, "empty.dat"));
  EXPECT_FALSE(t.Exists("EMPTY.DAT"));
  t.WriteFile("FULL.DAT", "x");
  EXPECT_TRUE(FileExists(core, "Full.Dat"));
}

TEST(FileExists, OnlyARegularFileCountsAndOnlyAnEmptyOneItselfGoes) {
  namespace pt = platform::testing;
  testing::TestHost t;
  Core& core = t.core();
  t.WriteFile("EMPTY", "");
  t.WriteFile("FULL", "x");
  ASSERT_TRUE(pt::MakeFifo(t.dir() + "FIFO"));
  ASSERT_TRUE(pt::MakeSocket(t.dir() + "SOCK"));
  std::filesystem::create_directory(t.dir() + "DIR");
  std::filesystem::create_symlink("GHOST.CFG", t.dir() + "DANGLING");
  std::filesystem::create_symlink("EMPTY", t.dir() + "TOEMPTY");
  std::filesystem::create_symlink("FULL", t.dir() + "TOFULL");
  // The order of the cases matters: TOEMPTY has to be asked before EMPTY, whose own case deletes
  // the file that the link leads to. In `left`, 'l' means that the link itself is still there and
  // '-' that nothing has the name.
  struct Case {
    const char* name;
    bool present;
    char left;  // what the name is afterwards (KindAt)
  } cases[] = {
      {"FIFO", false, 'p'},     {"SOCK", false, 's'},    {"DIR", false, 'd'},
      {"DANGLING", false, 'l'}, {"TOEMPTY", false, 'l'}, {"TOFULL", true, 'l'},
      {"FULL", true, 'f'},      {"EMPTY", false, '-'},   {"NONE", false, '-'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(core, c.name), c.present) << c.name;
    EXPECT_EQ(pt::KindAt(t.dir() + c.name), c.left) << c.name;
  }
  // Nothing was created where the dangling link points.
  EXPECT_EQ(pt::KindAt(t.dir() + "GHOST.CFG"), '-');
  // Names that are not regular files are answered "absent" without a message.
  EXPECT_EQ(t.screen.History(), "");
  EXPECT_FALSE(t.Exists("ERROR.LOG"));

  // Deleting takes a link itself, never what it leads to, and leaves what
  // is not a file.
  t.WriteFile("EMPTY", "");
  for (const char* name : {"TOFULL", "DANGLING", "FIFO", "SOCK", "NONE"})
    DeleteFile(core, name);
  EXPECT_EQ(pt::KindAt(t.dir() + "TOFULL"), '-');
  EXPECT_EQ(t.ReadFile("FULL"), "x");
  EXPECT_EQ(pt::KindAt(t.dir() + "DANGLING"), '-');
  EXPECT_EQ(pt::KindAt(t.dir() + "GHOST.CFG"), '-');
  EXPECT_EQ(pt::KindAt(t.dir() + "FIFO"), 'p');
  EXPECT_EQ(pt::KindAt(t.dir() + "SOCK"), 's');
  EXPECT_EQ(pt::KindAt(t.dir() + "NONE"), '-');
  // Neither the names left alone nor NONE, which was never there, count as errors.
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

TEST(ErrorTrap, FatalExitRunsTheExitDutiesInTheirStagesOrder) {
  testing::TestHost t;
  Core& core = t.core();
  std::vector<std::string> done;
  auto note = [&](const char* what) {
    return [&done, what] { done.push_back(what); };
  };
  // Registered out of order; a withdrawn duty is not run.
  ExitDuty counter =
      core.trap.AddExitDuty(ExitStage::kLifetimeCounter, note("MSGCOUNT.BIN"));
  // The handles are kept in variables because a duty lasts no longer than its handle.
  ExitDuty files1 =
      core.trap.AddExitDuty(ExitStage::kOpenFiles, note("first file"));
  ExitDuty node =
      core.trap.AddExitDuty(ExitStage::kNodeStatus, note("node status"));
  ExitDuty files2 =
      core.trap.AddExitDuty(ExitStage::kOpenFiles, note("second file"));
  {
    // The handle goes at the closing brace, and its destructor takes the duty off the list.
    ExitDuty gone = core.trap.AddExitDuty(ExitStage::kOpenFiles, note("gone"));
  }
  // The node status is cleared before the fatal message is written.
  ExitDuty logged = core.trap.AddExitDuty(ExitStage::kNodeStatus, [&] {
    // Looks at the moment the duty runs, so it records whether the log was there by then.
    done.push_back(t.Exists("ERROR.LOG") ? "logged" : "not yet logged");
  });
  EXPECT_THROW(core.trap.FatalExit(platform::kDeviceIo), RunEnd);
  // The counter was registered first and still runs last: the stage decides, and the order of
  // registration counts only within a stage.
  EXPECT_EQ(done, (std::vector<std::string>{"node status", "not yet logged",
                                            "first file", "second file",
                                            "MSGCOUNT.BIN"}));
  // Two spaces follow the code, then nothing for the missing name, then the template's space
  // before the empty activity.
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  Error Code 57   \r\n");
}

TEST(FileExists, ReadableButNotWritableFileIsPresent) {
  testing::TestHost t;
  Core& core = t.core();
  t.WriteFile("MYHUB.CFG", "SYSOP=X\r\n");
  // The read-write open is refused, as for a file of another owner.
  t.files().FailNext(platform::FileOp::kOpen, "MYHUB.CFG",
                     platform::kAccessError);
  EXPECT_TRUE(FileExists(core, "MYHUB.CFG"));
  // The same refusal for a name that does not exist must give "absent": the refusal alone proves
  // nothing either way.
  t.files().FailNext(platform::FileOp::kOpen, "OTHER.CFG",
                     platform::kAccessError);
  EXPECT_FALSE(FileExists(core, "OTHER.CFG"));
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

TEST(FileExists, FileHeldByAnotherProcessIsAbsent) {
  testing::TestHost t;
  Core& core = t.core();
  // Set by hand to stand in for a running existence test.
  core.trap.probeState = 1;
  EXPECT_EQ(
      core.trap.HandleFailure(Status::Fail(platform::kSharingConflict), 0),
      TrapAction::kAbandon);
  EXPECT_EQ(core.trap.probeState, 0);
  // An abandoned conflict is counted too, though it is not retried.
  EXPECT_EQ(core.trap.lockRetryCount, 1);
  // The trap returns before it prints DOSLOCK.
  EXPECT_EQ(t.screen.History(), "");

  // The same through the test itself: the file is there, and stays.
  t.WriteFile("HELD.DAT", "x");
  t.files().FailNext(platform::FileOp::kOpen, "HELD.DAT",
                     platform::kSharingConflict);
  EXPECT_FALSE(FileExists(core, "HELD.DAT"));
  EXPECT_EQ(core.trap.probeState, 0);
  EXPECT_EQ(core.trap.lockRetryCount, 2);
  EXPECT_EQ(t.ReadFile("HELD.DAT"), "x");
  // Just one open was made to fail, so the same question now finds the file.
  EXPECT_TRUE(FileExists(core, "HELD.DAT"));
}

// The activity goes to the log line but not to the screen.
TEST(ShowAndLog, ShowsInColourAndLogsWithActivity) {
  testing::TestHost t;
  Core& core = t.core();
  core.trap.activityText = "Opening SuperLog";
  core.console.Locate(7, 1);
  ShowAndLog(core, "Something odd", 14);
  EXPECT_EQ(t.screen.TextAt(7, 1, 13), "Something odd");
  EXPECT_EQ(t.screen.CellAt(7, 1).attr, 0x0E);
  // PrintLine ended the line, so the cursor moved from row 7 to row 8.
  EXPECT_EQ(t.screen.Row(), 8);
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>  Something odd Opening SuperLog\r\n");
}

}  // namespace
}  // namespace velt
