// The run-wide state of the mail processor: one object, made by RunVelt,
// that holds what each room owns. Only this room hands it around; the
// rooms below get the pieces they use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"
#include "processor/core/core.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/host_state.h"
#include "processor/routing/configuration.h"
#include "processor/run/superlog.h"
#include "processor/session/session.h"
#include "processor/session/session_logs.h"
#include "processor/stores/message_base_writer.h"

namespace velt {

struct Run {
  explicit Run(platform::Host& h)
      : core(h),
        superLog(core),
        hostFiles(core),
        baseWriter(core),
        session(core, hostFiles, config, baseWriter),
        allMessageLog(superLog.file) {}

  Core core;

  // Start-up and command line.
  int16_t confCount = 0;
  int64_t tableRecords = 0;  // records in the table, confCount before the cut
  std::string confTableName;
  std::string cmdLine;
  std::string cmdWord;
  std::string commandWords;  // the four words as shown: "EXPORT MYHUB . ."
  std::string hostId;
  int16_t targetConf = -1;
  std::string targetText;  // targetConf as typed, for messages
  double setMsgNum = 0;
  int16_t onlyConf = -1;
  int16_t skiptoConf = -1;
  std::string cfgDir;
  std::string cfgFile;

  // The body of the message being written or read, in 128-byte blocks
  // (block 1 first), and the general work strings (element 0 collects a
  // message's raw text).
  std::array<std::string, 151> msgBlocks{};
  std::array<std::string, 2> workStrings{};
  std::array<std::string, 8> dayNames{"SUN", "MON", "TUE", "WED",
                                      "THU", "FRI", "SAT", "SUN"};
  std::array<std::string, 11> packetList{};

  // The host configuration and the files its reading opens.
  Configuration config;
  SuperLog superLog;

  // The per-host files (opened by OpenHostState).
  HostFiles hostFiles;

  // The message base the run appends to, kept open between messages.
  MessageBaseWriter baseWriter;

  // The services the export and import drivers share with the run
  // sequence, and the all-message log as they write to it.
  Session session;
  SharedOpenLog allMessageLog;

  // The run sequence: how an existing reply packet is treated (0 a fresh
  // packet, 1 append to the work message file as it is, 2 extract the old
  // packet and append), the work message file, the packet being imported
  // ("" for a MESSAGES.DAT already in the work directory), killQwk as the
  // packet search found it, and when processing began (seconds since
  // midnight).
  int16_t replyMode = 0;
  std::string workMessageFile;
  std::string currentPacket;
  int16_t killQwkNoted = 0;
  // The packet's import resumed the one a killed run began: it counts as
  // imported even when nothing was left to store.
  bool importResumed = false;
  // The journal of the packet imported to its end, removed once the run
  // has deleted (or kept) the packet.
  std::string finishedJournal;
  double runStartTime = 0;

  // What OpenHostState needs of start-up.
  HostRequest Request() const {
    return {cmdWord,   hostId,     cfgFile,    confTableName,
            confCount, targetConf, targetText, setMsgNum};
  }
};

}  // namespace velt
