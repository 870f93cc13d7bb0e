// Start-up of the mail processor: screen rows, conference table, command
// line, banner and the search for the host configuration file.
#pragma once

#include <string_view>

namespace platform {
class Streams;
}

namespace velt {

struct Run;

// What a Linux user tries first, answered before anything else is read
// (the conference table included): "--help" among the words, or "-h",
// "HELP", "/?", "-?" or "?" as the command, prints the usage; "--version"
// among the words prints the program's name and version. Letters in either
// case. On standard output; true when answered (the run then ends with 0).
bool AnswerHelpOrVersion(platform::Streams& out, std::string_view commandTail);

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
