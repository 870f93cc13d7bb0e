// The run-wide state of the mail processor: one object, made in main and
// handed to every operation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "processor/console/console.h"
#include "processor/run/settings.h"

namespace velt {

class SharedFile;
class MessageBaseWriter;

// A fixed-length name list (entries 1..N used) with its fill counter: once
// full, every further entry overwrites the last slot.
template <size_t N>
struct NameList {
  std::array<std::string, N + 1> names{};  // each 25 wide once set
  int16_t count = 0;
  // The slot the next entry goes to (1..N).
  int16_t NextSlot() {
    if (count < static_cast<int16_t>(N)) ++count;
    return count;
  }
};

struct Run {
  explicit Run(platform::Host& h);
  ~Run();

  platform::Host& host;
  Console console;

  // Start-up and command line.
  int screenRows = 25;
  int16_t confCount = 0;
  std::string confTableName;
  std::string cmdLine;
  std::string cmdWord;
  std::string commandWords;  // the four words as shown: "EXPORT MYHUB . ."
  std::string hostId;
  int16_t targetConf = -1;
  double setMsgNum = 0;
  int16_t onlyConf = -1;
  int16_t skiptoConf = -1;
  std::string cfgDir;
  std::string cfgFile;
  std::string activityText;
  std::string tagPrefix;

  // The body of the message being written or read, in 128-byte blocks
  // (block 1 first), and the general work strings (element 0 collects a
  // message's raw text).
  std::array<std::string, 151> msgBlocks{};
  std::array<std::string, 2> workStrings{};

  // In-memory tables (index 0..confCount).
  std::vector<int16_t> confMap;
  std::vector<int16_t> confTagIdx;
  std::vector<int16_t> confFlags;
  NameList<50> nameFrom;  // count is nameChangeCount
  NameList<50> nameTo;    // filled alongside nameFrom (same index)
  NameList<25> tcanNames;
  NameList<15> privateUsers;
  NameList<10> toCanNames;
  NameList<10> fromCanNames;
  std::array<std::string, 8> dayNames{"SUN", "MON", "TUE", "WED",
                                      "THU", "FRI", "SAT", "SUN"};
  std::array<std::string, 11> packetList{};

  // Host configuration and what is derived from it.
  Settings settings;
  std::vector<int16_t> hostMap;
  std::vector<int16_t> confMapSaved;
  std::vector<int16_t> hostMapSaved;
  int16_t maxLocal = 0;
  int16_t maxHost = 0;
  std::unique_ptr<SharedFile> superLogFile;  // open from SUPERLOG to the end

  // Error trap.
  int probeState = 0;
  int lockRetried = 0;
  int lockRetryCount = 0;
  bool inFatalExit = false;

  // Per-host files (opened by OpenHostState).
  std::unique_ptr<SharedFile> confTable;
  std::unique_ptr<SharedFile> pointerFile;
  std::unique_ptr<SharedFile> callerLog;
  std::string pointerFileName;
  std::string msgCountFileName;  // empty until known
  int32_t lifetimeCount = 0;
  bool pointerFileNew = false;
  int64_t callerLogRecords = 0;

  // The message base AppendMessage keeps open between calls (made on first
  // use; a shared_ptr so that this header need not know the type).
  std::shared_ptr<MessageBaseWriter> baseWriter;

  // Run-end duties that later stages register: clearing this node's status
  // entry. Called by the fatal exit.
  std::function<void()> clearNodeStatus;
};

}  // namespace velt
