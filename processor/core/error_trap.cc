/*
 * Decides whether a failed operation is retried, given up or ends the run. HandleFailure tells
 * pending drive notices, then chooses by code; the fatal paths meet in FatalExit, which runs the
 * registered duties around the logged message and throws RunEnd. inFatalExit_ turns a failure met
 * on that way into UnrecoverableExit, so the trap cannot circle through itself.
 */
#include "processor/core/error_trap.h"

#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/template_format.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/drive_notices.h"
#include "processor/core/error_log.h"
#include "processor/core/run_end.h"
#include "processor/core/second_wait.h"

namespace velt {

ExitDuty::ExitDuty(ExitDuty&& other) noexcept
    : trap_(other.trap_), it_(other.it_) {
  // The emptied source must not erase the entry that this handle now owns.
  other.trap_ = nullptr;
}

ExitDuty& ExitDuty::operator=(ExitDuty&& other) noexcept {
  if (this != &other) {
    // The entry held so far goes first; overwriting it_ would leave it registered with no handle
    // to withdraw it.
    Withdraw();
    trap_ = other.trap_;
    it_ = other.it_;
    other.trap_ = nullptr;
  }
  return *this;
}

ExitDuty::~ExitDuty() { Withdraw(); }

void ExitDuty::Withdraw() {
  if (trap_) trap_->duties_.erase(it_);
  trap_ = nullptr;
}

// A count, not a flag, so that nested holders keep the keys back until the last one goes.
HeldKeys::HeldKeys(ErrorTrap& trap) : trap_(trap) { ++trap_.keysHeld; }

HeldKeys::~HeldKeys() { --trap_.keysHeld; }

ExitDuty ErrorTrap::AddExitDuty(ExitStage stage, std::function<void()> duty) {
  // A std::list keeps the handle's iterator valid while other duties come and go.
  duties_.push_back({stage, std::move(duty)});
  return ExitDuty(this, std::prev(duties_.end()));
}

void ErrorTrap::RunDuties(ExitStage stage) {
  // Copied first: a duty may close what registered it.
  std::vector<std::function<void()>> due;
  for (const ExitDuty::Entry& e : duties_)
    if (e.stage == stage) due.push_back(e.duty);
  for (const auto& duty : due) duty();
}

void ErrorTrap::ShowErrorAndExit(const platform::Status& status,
                                 std::string_view fileName) {
  Console& c = core_.console;
  c.Colors(kLightGrey, kBlack);
  c.PrintLine();
  c.PrintLine();
  c.Colors(kLightRed + kBlink, kBlack);
  c.Print("ERROR!");
  c.Colors(kLightGrey, kBlack);
  if (!status.detail.empty()) {
    c.PrintLine();
    ShowAndLog(core_, status.detail, kYellow);
  }
  FatalExit(status.code, fileName);
}

TrapAction ErrorTrap::HandleFailure(const platform::Status& status, int attempt,
                                    std::string_view fileName) {
  if (inFatalExit_) UnrecoverableExit(status.code);
  // A name on a drive without its variable: say so before anything else.
  TellDriveNotices(core_);
  lockRetried = 0;
  switch (status.code) {
    case platform::kPathNotFound:
      if (probeState == 1) {
        // 76 tells the existence test that the path is missing; a further failure with 76 still
        // set takes the bounded path below.
        probeState = 76;
        return TrapAction::kRetry;
      }
      // A path that does not exist rarely appears by itself: give a network
      // drive a few seconds, then stop rather than spin for ever.
      if (attempt >= kPathRetryLimit) ShowErrorAndExit(status, fileName);
      WaitForNextSecond(core_.host.clock);
      return TrapAction::kRetry;
    case platform::kSharingConflict: {
      if (keysHeld == 0 && core_.host.keyboard.ReadKey() == platform::kEscKey)
        FatalExit(platform::kSharingConflict, fileName);
      ++lockRetryCount;
      // Comes after the count and before the limit: an abandoned test uses up one of the 60, yet
      // never ends the run itself.
      if (probeState == 1) {
        probeState = 0;
        return TrapAction::kAbandon;
      }
      if (lockRetryCount > kSharingRetryLimit)
        FatalExit(platform::kSharingConflict, fileName);
      Console& c = core_.console;
      c.Column(2);
      c.Color(kBrightWhite + kBlink);
      // Two places are enough, since the count shown is at most 60: 3 gives "DOSLOCK 3".
      c.Print(common::FormatTemplate("DOSLOCK##",
                                     {static_cast<double>(lockRetryCount)}));
      c.Color(kCyan);
      lockRetried = 1;
      WaitForNextSecond(core_.host.clock);
      return TrapAction::kRetry;
    }
    default:
      ShowErrorAndExit(status, fileName);
  }
}

void ErrorTrap::Fail(int code) {
  // The trap ends the run for every code but 70 and 76; should it ever
  // come back, end it here all the same.
  HandleFailure(platform::Status::Fail(code), 0);
  FatalExit(code);
}

void ErrorTrap::FatalExit(int code, std::string_view fileName) {
  if (inFatalExit_) UnrecoverableExit(code);
  inFatalExit_ = true;
  RunDuties(ExitStage::kNodeStatus);
  // Code 61 with no activity and the file MYHUB.MSG gives "Error Code 61  MYHUB.MSG DISK FULL".
  std::string message =
      "Error Code" + common::NumberText(code) + "  " +
      (activityText.empty() ? std::string(fileName) : activityText);
  if (code == platform::kDiskFull) message += " DISK FULL";
  ShowAndLog(core_, message, kBrightWhite);
  RunDuties(ExitStage::kOpenFiles);
  RunDuties(ExitStage::kLifetimeCounter);
  core_.host.screen.Flush();
  throw RunEnd{0};
}

void ErrorTrap::UnrecoverableExit(int code) {
  Console& c = core_.console;
  c.PrintLine("Unrecoverable Error!");
  c.PrintLine("Code" + common::NumberText(code) + " ");
  for (int i = 0; i < 3; ++i) c.Bell();
  core_.host.screen.Flush();
  throw RunEnd{0};
}

}  // namespace velt
