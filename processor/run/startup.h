// Start-up of the mail processor: screen rows, conference table, command
// line, banner and the host configuration file; then the hand-over.
#pragma once

#include <string_view>

namespace platform {
struct Host;
}

namespace velt {

struct Run;

// The whole run for one command tail ("EXPORT MYHUB"). Always returns 0,
// the exit code of every run.
int RunVelt(platform::Host& host, std::string_view commandTail);

// The steps, in the order RunVelt takes them.
void ProbeScreenRows(Run& run);
void SizeConferenceTable(Run& run);
void ParseCommandLine(Run& run);
void ShowCommandLine(Run& run);
void FindHostConfiguration(Run& run);

// Screens that end the run before any work.
[[noreturn]] void ShowUsage(Run& run);
[[noreturn]] void ShowMissingTable(Run& run);

}  // namespace velt
