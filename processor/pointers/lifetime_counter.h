// MSGCOUNT.BIN: the number of messages this installation has processed in
// all runs, a 32-bit little-endian signed integer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "processor/pointers/host_files.h"

namespace velt {

struct Core;

// The count held by a file's bytes; a damaged file shorter than 4 bytes
// reads its missing bytes as 0, and bytes after the fourth are ignored.
int32_t LifetimeCountOf(std::span<const uint8_t> bytes);

// Reads the count from `name`, or creates the file holding 0. `name`
// becomes counter.fileName only once the count is known.
void ReadLifetimeCounter(Core& core, LifetimeCounter& counter,
                         const std::string& name);

// Writes the count back and commits it (the run sequence at its end, the
// fatal exit); nothing happens while the counter has no file.
void WriteLifetimeCounter(Core& core, const LifetimeCounter& counter);

}  // namespace velt
