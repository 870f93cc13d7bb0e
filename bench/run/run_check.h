// What the benchmark checks after each run of velt (and of the floor,
// which must leave the same files): every message stored or sent, counted
// by walking the files, and every byte of the bases, their indexes or the
// work message file as the black-box tests expect them, with the pointers
// moved past the messages.
#pragma once

#include <string>
#include <vector>

#include "bench/run/board_files.h"
#include "bench/run/board_messages.h"

namespace velt::bench {

// Empty when the board in `dir` holds what the run must leave; otherwise
// what differs. `pointers` is false for the floor, which leaves the
// pointer file alone.
std::string CheckRun(const std::string& dir, RunKind kind,
                     const std::vector<BoardMessage>& messages,
                     const std::vector<ExpectedFile>& expected, bool pointers);

}  // namespace velt::bench
