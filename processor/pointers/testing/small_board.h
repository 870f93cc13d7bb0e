// A small board for the pointer tests: a conference table, a message base
// per conference, and the pieces OpenHostState works on, prepared the way
// start-up and the host configuration leave them.
#pragma once

#include <string>
#include <vector>

#include "processor/pointers/host_files.h"
#include "processor/pointers/host_state.h"
#include "processor/routing/conference_maps.h"
#include "processor/routing/settings.h"
#include "processor/testing/test_host.h"

namespace velt::testing {

struct BoardConf {
  std::string name;
  double highest = 0;
  double lowest = 0;
  bool networked = false;
  bool hasBase = true;
};

// Conferences 0 "Main Board" (messages 1-10) and 2 "Echo Talk" (100-250)
// are exchanged with the host; 1 "Local Chat" (5-30) is not.
const std::vector<BoardConf>& SmallBoard();

// Writes VELTCONF and MSGS\Cn (+ .ndx, 1000 entries) for every conference
// n, in the directory `dir` (a host path ending in "/") or the test
// directory.
void WriteBoard(const std::string& dir, const std::vector<BoardConf>& confs);
void WriteBoard(TestHost& t, const std::vector<BoardConf>& confs);

// Writes SmallBoard() in `dir` (a host path ending in "/") with MYHUB.CFG,
// whose own lines `extraConfig` follows.
void WriteHubBoard(const std::string& dir, const std::string& extraConfig = "");

// What OpenHostState works on.
struct HostPieces {
  explicit HostPieces(Core& c) : core(c), files(c) {}
  Core& core;
  HostFiles files;
  Settings settings;
  ConferenceMaps maps;
  HostRequest request;
};

// A test host with the pieces on its core.
class BoardHost : public TestHost {
 public:
  BoardHost() : pieces_(core()) {}
  HostPieces& state() { return pieces_; }

  // OpenHostState on the pieces; true when the command is done (or the run
  // ended).
  bool Open();

 private:
  HostPieces pieces_;
};

// confTableName VELTCONF, confCount, cmdWord, hostId MYHUB, cfgFile
// .\MYHUB.CFG, confMap (networked n maps to host n + 1), maxLocal, and no
// node status file.
void PrepareRun(HostPieces& s, const std::vector<BoardConf>& confs,
                const std::string& cmdWord, int targetConf = -1,
                double setMsgNum = 0);

// A pointer record as it must appear in the file: the name in 8, each
// number text right-aligned in 7, then " x" CR LF.
std::string PtrRecord(const std::string& name, const std::string& last,
                      const std::string& imported = "-1",
                      const std::string& exported = "-1",
                      const std::string& origin = "-1");

}  // namespace velt::testing
