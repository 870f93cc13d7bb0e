// A small board for the pointer tests: a conference table, a message base
// per conference and a Run prepared the way start-up and the host
// configuration leave it for OpenHostState.
#pragma once

#include <string>
#include <vector>

namespace velt {
struct Run;
}

namespace velt::testing {

class TestHost;

struct BoardConf {
  std::string name;
  double highest = 0;
  double lowest = 0;
  bool networked = false;
  bool hasBase = true;
};

// Writes VELTCONF and MSGS\Cn (+ .ndx) for every conference n.
void WriteBoard(TestHost& t, const std::vector<BoardConf>& confs);

// confTableName VELTCONF, confCount, cmdWord, hostId MYHUB, cfgFile
// .\MYHUB.CFG, confMap (networked n maps to host n + 1), maxLocal, and no
// node status file.
void PrepareRun(Run& run, const std::vector<BoardConf>& confs,
                const std::string& cmdWord, int targetConf = -1,
                double setMsgNum = 0);

// A pointer record as it must appear in the file: the name in 8, each
// number text right-aligned in 7, then " x" CR LF.
std::string PtrRecord(const std::string& name, const std::string& last,
                      const std::string& imported = "-1",
                      const std::string& exported = "-1",
                      const std::string& origin = "-1");

}  // namespace velt::testing
