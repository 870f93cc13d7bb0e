/*
 * Decides whether a failed file operation is tried again, abandoned or ends the run. SharedFile
 * calls HandleFailure after each failure, and the fatal exit itself writes files through
 * SharedFile, so a failure in there comes back to HandleFailure; run.inFatalExit stops that
 * circle. Both exits leave by throwing RunEnd.
 */
#include "processor/console/error_trap.h"

#include <string>

#include "common/fields.h"
#include "common/numbers.h"
#include "common/template_format.h"
#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_end.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

// Waits until the clock's seconds value changes (at most about a second).
void WaitForNextSecond(Run& run) {
  int start = run.host.clock.Now().second;
  // The limit of 200 idle calls ends the wait even if the clock stands still.
  for (int i = 0; i < 200 && run.host.clock.Now().second == start; ++i)
    run.host.clock.Idle();
}

void WriteLifetimeCounter(Run& run) {
  // Before the per-host files are opened the counter has no file yet:
  // writing it fails, and a failure inside the fatal exit is unrecoverable.
  if (run.msgCountFileName.empty())
    UnrecoverableExit(run, platform::kBadFileName);
  auto f = SharedFile::Open(run, run.msgCountFileName,
                            platform::Access::kReadWrite, true);
  if (!f) return;
  uint8_t bytes[4];
  common::PutInt32LE(bytes, run.lifetimeCount);
  f->WriteAt(0, std::span<const uint8_t>(bytes, 4));
  f->Flush();
}

[[noreturn]] void ShowErrorAndExit(Run& run, const platform::Status& status) {
  run.console.Colors(kLightGrey, kBlack);
  run.console.PrintLine();
  run.console.PrintLine();
  run.console.Colors(kLightRed + kBlink, kBlack);
  run.console.Print("ERROR!");
  run.console.Colors(kLightGrey, kBlack);
  if (!status.detail.empty()) {
    run.console.PrintLine();
    ShowAndLog(run, status.detail, kYellow);
  }
  FatalExit(run, status.code);
}

}  // namespace

TrapAction HandleFailure(Run& run, const platform::Status& status,
                         int attempt) {
  if (run.inFatalExit) UnrecoverableExit(run, status.code);
  run.lockRetried = 0;
  switch (status.code) {
    case platform::kPathNotFound:
      // FileExists sets the state to 1. The 76 tells its loop, on the retry, that the path is
      // absent, so no time is spent waiting.
      if (run.probeState == 1) {
        run.probeState = 76;
        return TrapAction::kRetry;
      }
      // A path that does not exist rarely appears by itself: give a network
      // drive a few seconds, then stop rather than spin for ever.
      if (attempt >= kPathRetryLimit) ShowErrorAndExit(run, status);
      WaitForNextSecond(run);
      return TrapAction::kRetry;
    case platform::kSharingConflict: {
      if (run.host.keyboard.ReadKey() == platform::kEscKey)
        FatalExit(run, platform::kSharingConflict);
      // Not reset here, so conflicts on different files add up, including those met by an
      // existence test. With a limit of 60, the 61st ends the run.
      ++run.lockRetryCount;
      if (run.probeState == 1) {
        run.probeState = 0;
        return TrapAction::kAbandon;
      }
      if (run.lockRetryCount > kSharingRetryLimit)
        FatalExit(run, platform::kSharingConflict);
      run.console.Column(2);
      run.console.Color(kBrightWhite + kBlink);
      run.console.Print(common::FormatTemplate(
          "DOSLOCK##", {static_cast<double>(run.lockRetryCount)}));
      run.console.Color(kCyan);
      run.lockRetried = 1;
      WaitForNextSecond(run);
      return TrapAction::kRetry;
    }
    default:
      ShowErrorAndExit(run, status);
  }
}

void FatalExit(Run& run, int code) {
  if (run.inFatalExit) UnrecoverableExit(run, code);
  // Set before the steps below, since a failure in one of them must reach UnrecoverableExit and
  // not start a second fatal exit.
  run.inFatalExit = true;
  if (run.clearNodeStatus) run.clearNodeStatus();
  std::string message = "Error Code" + common::NumberText(code) + "  " +
                        run.activityText;
  if (code == platform::kDiskFull) message += " DISK FULL";
  ShowAndLog(run, message, kBrightWhite);
  run.baseWriter.reset();
  run.superLogFile.reset();
  run.callerLog.reset();
  run.pointerFile.reset();
  run.confTable.reset();
  // Comes after the message is shown and logged, because this call may not return.
  WriteLifetimeCounter(run);
  run.host.screen.Flush();
  throw RunEnd{0};
}

void UnrecoverableExit(Run& run, int code) {
  run.console.PrintLine("Unrecoverable Error!");
  run.console.PrintLine("Code" + common::NumberText(code) + " ");
  for (int i = 0; i < 3; ++i) run.console.Bell();
  // Flushed before the throw, so the message is out before the stack unwinds.
  run.host.screen.Flush();
  throw RunEnd{0};
}

}  // namespace velt
