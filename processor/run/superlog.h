// SUPERLOG: the all-message log is opened as soon as its line is read and
// stays open for the rest of the run.
#pragma once

#include <string_view>

namespace velt {

struct Run;

// Sets superLog, (re)opens the log for appending and writes its opening
// lines. A log that cannot be opened goes to the error trap.
void OpenSuperLog(Run& run, std::string_view value);

}  // namespace velt
