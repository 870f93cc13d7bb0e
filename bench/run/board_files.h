// The files of a benchmark board, and the files a run must leave: a
// conference table of the main conference and the ten networked ones, a
// message base and index for each (MSGS/Cn and MSGS/Cn.NDX), the host's
// configuration and pointer file, the work directory, and
//   - for an import, the hub's MESSAGES.DAT left in the work directory
//     (ARCHIVE=EXTERNAL: no archiver runs) and empty bases;
//   - for a SLOW import, also a node status file in which node 2 is busy;
//   - for an export, the messages already in the bases, stored with the
//     message base writer, and every pointer at 0.
#pragma once

#include <string>
#include <vector>

#include "bench/run/board_messages.h"

namespace velt::bench {

enum class RunKind { kImportFast, kImportSlow, kExport };

// The mode's name as the table shows it.
const char* RunName(RunKind kind);

// Writes the board into `dir` (a host directory that exists and is empty).
void WriteBoard(const std::string& dir, RunKind kind,
                const std::vector<BoardMessage>& messages);

// What a run must leave, as whole files, host paths relative to the board.
struct ExpectedFile {
  std::string path;
  std::string bytes;
  // A base or the work message file, whose messages are counted.
  bool holdsMessages = false;
};

// Import: every base and index of the networked conferences, and
// MESSAGES.DAT unchanged. Export: the work message file.
std::vector<ExpectedFile> ExpectedFiles(
    RunKind kind, const std::vector<BoardMessage>& messages);

// Each networked conference's LastMessage after the run: the number of its
// last message (index 0 is conference 1).
std::vector<int> ExpectedPointers(const std::vector<BoardMessage>& messages);

// Index entries each base has room for beyond its messages.
inline constexpr int kIndexRoom = 1000;

// The host path of conference n's base, relative to the board.
std::string BasePath(int conference);

}  // namespace velt::bench
