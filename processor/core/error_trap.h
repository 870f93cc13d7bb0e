// The single error trap: every file failure that its caller does not handle
// ends up here. Sharing conflicts are retried once a second (at most 60 in
// a run, ESC gives up); a missing path during an existence test becomes
// "absent"; everything else ends the run through FatalExit.
//
// Rooms above this one register the duties a fatal exit must carry out
// for them (clearing the node status, closing their files, writing
// MSGCOUNT.BIN); the trap runs them in the order of their stages.
#pragma once

#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace velt {

struct Core;

enum class TrapAction {
  kRetry,    // do the failing operation again
  kAbandon,  // give it up; the caller goes on after it
};

// A path-not-found failure outside an existence test is retried this many
// times, a second apart, before it ends the run.
inline constexpr int kPathRetryLimit = 5;
inline constexpr int kSharingRetryLimit = 60;

// The stages of a fatal exit's duties, in the order they run: the node
// status before the fatal message, the open files after it, the lifetime
// counter last.
enum class ExitStage { kNodeStatus, kOpenFiles, kLifetimeCounter };

class ErrorTrap;

// Holds the keys back from the trap for the life of the object (see
// ErrorTrap::keysHeld).
class HeldKeys {
 public:
  explicit HeldKeys(ErrorTrap& trap);
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  ~HeldKeys();

 private:
  ErrorTrap& trap_;
};

// A registered duty; it is withdrawn when this handle goes.
class ExitDuty {
 public:
  ExitDuty() = default;
  ExitDuty(ExitDuty&& other) noexcept;
  ExitDuty& operator=(ExitDuty&& other) noexcept;
  ~ExitDuty();

 private:
  friend class ErrorTrap;
  struct Entry {
    ExitStage stage;
    std::function<void()> duty;
  };
  ExitDuty(ErrorTrap* trap, std::list<Entry>::iterator it)
      : trap_(trap), it_(it) {}
  void Withdraw();

  ErrorTrap* trap_ = nullptr;
  std::list<Entry>::iterator it_;
};

class ErrorTrap {
 public:
  explicit ErrorTrap(Core& core) : core_(core) {}
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // 1 while an existence test runs; 76 once it met a missing path.
  int probeState = 0;
  // 1 when the last failing operation was retried after a sharing
  // conflict (cleared by every failure the trap sees).
  int lockRetried = 0;
  // Sharing conflicts retried in this run.
  int lockRetryCount = 0;
  // What the run is doing, named in the fatal message and ERROR.LOG.
  std::string activityText;
  // Above 0 while a message is being stored (HeldKeys): a sharing conflict
  // is then retried without reading the keyboard, so that ESC, and a stop
  // signal, which reads as ESC, wait until the message is stored whole.
  int keysHeld = 0;

  // Decides what happens after `status` failed. `attempt` counts the
  // earlier failures of the same operation (0 the first time); `fileName`
  // is the DOS name of the file it works on, if any. Returns only to retry
  // or abandon; every other outcome throws RunEnd.
  TrapAction HandleFailure(const platform::Status& status, int attempt,
                           std::string_view fileName = {});

  // A failure the caller found itself (a number too large, a bad value):
  // it goes through the trap like a failed file operation and never
  // returns.
  [[noreturn]] void Fail(int code);

  // Ends the run with the fatal message for failure code `code`. The
  // message names `activityText`, or when that is empty the file the
  // failing operation worked on, so that it always says what failed.
  [[noreturn]] void FatalExit(int code, std::string_view fileName = {});
  // The last resort when even the fatal exit fails.
  [[noreturn]] void UnrecoverableExit(int code);

  // Registers a duty for the fatal exit; duties of one stage run in the
  // order they were registered.
  [[nodiscard]] ExitDuty AddExitDuty(ExitStage stage,
                                     std::function<void()> duty);

 private:
  friend class ExitDuty;
  [[noreturn]] void ShowErrorAndExit(const platform::Status& status,
                                     std::string_view fileName);
  void RunDuties(ExitStage stage);

  Core& core_;
  bool inFatalExit_ = false;
  std::list<ExitDuty::Entry> duties_;
};

}  // namespace velt
