// Start-up of the mail processor: screen rows, conference table, command
// line, banner and the search for the host configuration file.
#pragma once

#include <string_view>

namespace velt {

struct Run;

// Every step of start-up, in order, for one command tail.
void StartUp(Run& run, std::string_view commandTail);

// The steps, in the order StartUp takes them.
void ProbeScreenRows(Run& run);
void SizeConferenceTable(Run& run);
void ParseCommandLine(Run& run);
void ShowCommandLine(Run& run);
// Tells the operator when the table holds more conferences than a run can
// number (32,767), on the screen and in ERROR.LOG.
void WarnTableTooLong(Run& run);
void FindHostConfiguration(Run& run);

// Screens that end the run before any work.
[[noreturn]] void ShowUsage(Run& run);
[[noreturn]] void ShowMissingTable(Run& run);

}  // namespace velt
