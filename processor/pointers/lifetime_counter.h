// MSGCOUNT.BIN: the number of messages this installation has processed in
// all runs, a 32-bit little-endian signed integer.
#pragma once

#include <string>

namespace velt {

struct Run;

// Reads Run::lifetimeCount from Run::msgCountFileName, or creates the file
// holding 0. `name` becomes Run::msgCountFileName only once the counter is
// known, so a failure before that cannot write a wrong count over it.
void ReadLifetimeCounter(Run& run, const std::string& name);

// Writes Run::lifetimeCount back (the run sequence at its end).
void WriteLifetimeCounter(Run& run);

}  // namespace velt
