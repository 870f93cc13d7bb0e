// Opening the per-host files for the run: node number, lifetime counter,
// caller log, conference table and pointer file; carries out TOP and SET.
#pragma once

#include <cstdint>
#include <string>

namespace velt {

struct Core;
class HostFiles;
struct Settings;
struct ConferenceMaps;

// What start-up settled that the opening needs.
struct HostRequest {
  std::string cmdWord;  // EXPORT, IMPORT, TOP or SET
  std::string hostId;
  std::string cfgFile;  // the per-host files go in its directory
  std::string confTableName;
  int16_t confCount = 0;
  int16_t targetConf = -1;  // TOP and SET: the conference, or -1
  std::string targetText;   // the conference number as typed
  double setMsgNum = 0;     // SET: the message number asked for
};

enum class AfterHostState {
  kGoOn,         // EXPORT or IMPORT: the run sequence follows
  kCommandDone,  // TOP or SET has done its work
  kRefused,      // TOP or SET refused its conference; nothing was touched
};

// Runs once after the host configuration has been read. Settles the node
// number in `settings`, and clears its ckPointers when the pointers were
// just set to the newest messages.
AfterHostState OpenHostState(Core& core, HostFiles& files, Settings& settings,
                             const ConferenceMaps& maps,
                             const HostRequest& request);

}  // namespace velt
