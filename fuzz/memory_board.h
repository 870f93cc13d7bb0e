// A small board held in memory for the processor's readers: four
// conferences, each with a message base MSGS\Cn and its index, conferences
// 0 and 2 exchanged with the host, and a KESTREL.CFG that serves every host.
#pragma once

#include <cstdint>
#include <string>

#include "converters/testing/fake_host.h"

namespace velt {
struct Run;
}

namespace fuzz {

inline constexpr int kBoardConferences = 4;

struct BaseRange {
  int32_t highest;
  int32_t lowest;
};

// The message-number range the base of conference n holds.
BaseRange BoardRange(int conf);
bool Networked(int conf);

// The name of conference n's base, as its table record gives it.
std::string BoardBase(int conf);

// Writes the conference table, the bases and KESTREL.CFG.
void WriteBoard(platform::FakeFileSystem& files);

// The run as start-up and the host configuration leave it for the host
// state: host MYHUB, configuration .\MYHUB.CFG, the board's maps.
void PrepareRun(velt::Run& run, const std::string& cmdWord);

// The count of lines in ERROR.LOG.
int ErrorLogLines(platform::FakeFileSystem& files);

}  // namespace fuzz
