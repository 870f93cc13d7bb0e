// MSGCOUNT.BIN: the number of messages this installation has processed in
// all runs, a 32-bit little-endian signed integer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velt {

struct Run;

// The count held by a file's bytes; a damaged file shorter than 4 bytes
// reads its missing bytes as 0, and bytes after the fourth are ignored.
int32_t LifetimeCountOf(std::span<const uint8_t> bytes);

// Reads Run::lifetimeCount from Run::msgCountFileName, or creates the file
// holding 0. `name` becomes Run::msgCountFileName only once the counter is
// known, so a failure before that cannot write a wrong count over it.
void ReadLifetimeCounter(Run& run, const std::string& name);

// Writes Run::lifetimeCount back (the run sequence at its end).
void WriteLifetimeCounter(Run& run);

}  // namespace velt
