// The single error trap: every file failure that its caller does not handle
// ends up here. Sharing conflicts are retried once a second (at most 60 in
// a run, ESC gives up); a missing path during an existence test becomes
// "absent"; everything else ends the run through FatalExit.
#pragma once

#include <string_view>

#include "platform/files.h"

namespace velt {

struct Run;

enum class TrapAction {
  kRetry,    // do the failing operation again
  kAbandon,  // give it up; the caller goes on after it
};

// A path-not-found failure outside an existence test is retried this many
// times, a second apart, before it ends the run.
inline constexpr int kPathRetryLimit = 5;
inline constexpr int kSharingRetryLimit = 60;

// Decides what happens after `status` failed. `attempt` counts the earlier
// failures of the same operation (0 the first time). Returns only to retry
// or abandon; every other outcome throws RunEnd.
TrapAction HandleFailure(Run& run, const platform::Status& status,
                         int attempt);

// Ends the run with the fatal message for failure code `code`.
[[noreturn]] void FatalExit(Run& run, int code);
// The last resort when even the fatal exit fails.
[[noreturn]] void UnrecoverableExit(Run& run, int code);

}  // namespace velt
