/*
 * Takes one run through its checks, its session settings and then a loop that does the work,
 * cleans the work directory and, for an import, moves on to the next packet. The steps share one
 * Run object, and early ones correct settings that later ones read, so their order matters. A
 * failed check, and the TOP and SET commands, leave by throwing RunEnd with code 0. The loop hands
 * over to WriteLogs after the last pass or as soon as a driver reports failure.
 */
#include "processor/run/run_sequence.h"

#include <string>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/identity.h"
#include "processor/core/run_end.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/check_pointers.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/lifetime_counter.h"
#include "processor/run/drivers.h"
#include "processor/run/log_step.h"
#include "processor/run/packet_pause.h"
#include "processor/run/packet_search.h"
#include "processor/run/processing_screen.h"
#include "processor/run/reply_packet.h"
#include "processor/run/run_state.h"
#include "processor/session/node_status.h"
#include "processor/stores/message_base_writer.h"

namespace velt {

namespace {

// "Processing ONLY local 5  (Main Board  )".
void ShowChosenConference(Run& run, const char* what, int conf) {
  run.core.console.Color(kBrightWhite);
  run.core.console.PrintLine(std::string(what) + common::NumberText(conf) +
                             "  (" +
                             ReadConference(run.hostFiles, conf).Name() + ")");
}

// ONLY and SKIPTO name local conferences; one past the highest mapped
// conference means none.
void SettleChoices(Run& run) {
  // -1 stands for no choice. With maxLocal 12, ONLY 99 becomes -1, while ONLY 12 stays, since just
  // the numbers above the highest are dropped.
  int16_t maxLocal = run.config.maps.maxLocal;
  if (maxLocal < run.onlyConf) run.onlyConf = -1;
  if (maxLocal < run.skiptoConf) run.skiptoConf = -1;
  if (run.onlyConf >= 0)
    ShowChosenConference(run, "Processing ONLY local", run.onlyConf);
  if (run.skiptoConf >= 0)
    ShowChosenConference(run, "SKIPTO (resume) at local", run.skiptoConf);
}

// An index outside the table only switches the feature off: with three conferences, 3 becomes -1
// and the run goes on. A valid index whose base file is missing ends the run.
void CheckNetNewsBase(Run& run) {
  int16_t& conf = run.config.settings.netNewsConf;
  if (conf < 0 || conf >= run.hostFiles.confCount) {
    conf = -1;
    return;
  }
  // The error log adds this text to its entry, so it is set before the test and is still set when
  // the throw below leaves. On success it is cleared, so that later entries do not carry it.
  run.core.trap.activityText = "Checking NETNEWS Conference";
  std::string base = ReadConference(run.hostFiles, conf).TrimmedPath();
  if (!FileExists(run.core, base)) {
    run.core.console.PrintLine();
    ShowAndLog(run.core,
               "  " + run.hostId + " Bad NETNEWS=Messagebase" +
                   common::NumberText(conf),
               kYellow);
    throw RunEnd{0};
  }
  run.core.trap.activityText.clear();
}

// One mapped conference is enough. TOP and SET pass through here too and end with the same message
// when there is none.
void RequireNetworkedConference(Run& run) {
  for (int n = 0; n < run.hostFiles.confCount; ++n)
    if (run.config.maps.Networked(n)) return;
  ShowAndLog(run.core, "NO Echo Conferences in .CFG!", kLightRed);
  throw RunEnd{0};
}

void SettleSpeed(Run& run) {
  Settings& s = run.config.settings;
  Console& c = run.core.console;
  // Slow is the starting value for CheckOtherNodes, which needs the node file opened first; the
  // name NONE skips both and selects fast.
  s.speedMode = kSlowMode;
  c.Color(kLightGreen);
  if (s.netUserFile == "NONE") {
    s.speedMode = kFastMode;
    c.PrintLine("MultiNode AutoSpeed DISABLED!");
  } else {
    c.PrintLine("MultiNode AutoSpeed check operation ENABLED [" +
                s.netUserFile + "]");
    run.session.node.Open(s.netUserFile);
    CheckOtherNodes(run.session.node, s.speedMode);
    NodeStatus(run.session.node, ProgramTitle(), "U", run.hostId + " Init");
  }
  c.PrintLine();
}

// Index 0 is left as it is. The shorter of the two sizes ends the copy: five saved entries and a
// map of three restore entries 1 and 2.
void RestoreMaps(ConferenceMaps& maps) {
  for (size_t l = 1; l < maps.confMapSaved.size() && l < maps.confMap.size();
       ++l)
    maps.confMap[l] = maps.confMapSaved[l];
  for (size_t h = 1; h < maps.hostMapSaved.size() && h < maps.hostMap.size();
       ++h)
    maps.hostMap[h] = maps.hostMapSaved[h];
}

// What the services and the logs need to know of the run.
void PrepareSession(Run& run) {
  Session& s = run.session;
  s.cmdWord = run.cmdWord;
  s.hostId = run.hostId;
  OpsLogSettings& ops = s.logs.settings;
  ops.hostId = run.hostId;
  ops.cmdWord = run.cmdWord;
  ops.dailyLog = run.config.settings.dailyLog;
  ops.workDir = run.config.settings.workDir;
  ops.localOrigin = run.config.settings.localTags[0];
  ops.hostOrigin = run.config.settings.hostTags[0];
  // Null means no all-message log; otherwise the pointer refers to a member of run, which must
  // stay in place while the session uses it.
  s.logs.allMessageLog =
      run.config.settings.superLog.empty() ? nullptr : &run.allMessageLog;
}

void AnnounceInCallerLog(Run& run) {
  if (!run.hostFiles.callerLog) return;
  platform::DateTime now = run.core.host.clock.Now();
  AppendCallerLogEntry(run.hostFiles,
                       platform::ShortDateText(now) + " (" +
                           platform::ShortTimeText(now) + ") " +
                           std::string(kExeName) + " " + std::string(kVersion) +
                           " (Event) (G) " + run.cmdWord + " " + run.hostId,
                       CallerLogForm::kFullWidth);
}

// The work directory is emptied of the packet's and the reply's files.
// After an import the work message file stays: the import never writes
// it, and one that is there was left by an export whose pack failed,
// holding messages whose pointers are already stored.
void CleanUp(Run& run) {
  Settings& s = run.config.settings;
  ShowPhase(run.session, "Cleaning up files...");
  NodeStatus(run.session.node, ProgramTitle(), "U", "Cleaning up files...");
  WriteLifetimeCounter(run.core, run.hostFiles.lifetime);
  // killQwk is cleared before the early return so that DeleteImportedPacket, which runs next,
  // keeps the packet just as the work files are kept. The counter is written above, so the count
  // is stored in this mode too.
  if (s.archiveExternal != 0) {
    s.killQwk = 0;
    return;
  }
  for (const std::string& name :
       {std::string("Control.dat"), std::string("Messages.dat"),
        run.hostId + ".msg", std::string("REP.log"),
        std::string("NetFlags.dat")}) {
    if (run.cmdWord == "IMPORT" && name == run.hostId + ".msg") continue;
    DeleteFile(run.core, s.workDir + name);
  }
}

void DeleteImportedPacket(Run& run) {
  // runTotal covers the whole run, not one packet: an empty packet that follows one with two
  // messages is deleted, while an empty first packet stays unless the import was resumed.
  // currentPacket is empty when a waiting MESSAGES.DAT was imported without a packet.
  if (run.cmdWord == "IMPORT" && run.config.settings.killQwk == 1 &&
      (run.session.counters.runTotal > 0 || run.importResumed) &&
      !run.currentPacket.empty())
    DeleteFile(run.core, run.currentPacket);
}

// Only after the packet is gone: a kill before finds the journal complete
// and the packet is not imported a second time.
void RemoveFinishedJournal(Run& run) {
  if (run.finishedJournal.empty()) return;
  if (FileExists(run.core, run.finishedJournal))
    DeleteFile(run.core, run.finishedJournal);
  run.finishedJournal.clear();
}

DriverEnd Dispatch(Run& run, const Scans& scans) {
  if (run.cmdWord == "EXPORT") return ExportRun(run, scans);
  return ImportRun(run, scans);
}

}  // namespace

void RunSequence(Run& run, const Scans& scans) {
  SettleChoices(run);
  if (run.config.settings.ckPointers != 0)
    CheckPointers(run.core, run.hostFiles, run.config.maps, run.hostId);
  CheckNetNewsBase(run);
  RequireNetworkedConference(run);
  // TOP and SET did their work when the per-host files were opened.
  if (run.cmdWord == "TOP" || run.cmdWord == "SET") throw RunEnd{0};

  PrepareSession(run);
  SettleSpeed(run);
  if (run.config.settings.netTagChar.empty())
    run.config.settings.netTagChar = "@";
  run.workMessageFile = run.config.settings.workDir + run.hostId + ".MSG";
  run.replyMode = 0;
  if (run.cmdWord == "EXPORT") DecideReplyMode(run);
  RestoreMaps(run.config.maps);
  run.runStartTime = platform::SecondsSinceMidnight(run.core.host.clock.Now());

  bool importing = run.cmdWord == "IMPORT";
  // With MESSAGES.DAT already in the work directory there is no packet to choose, and the loop
  // below makes its pass without a packet name.
  if (importing && SearchPackets(run) == PacketSearch::kPacketsFound)
    ChoosePacket(run);
  for (;;) {
    PauseBeforeProcessing(run);
    DrawProcessingScreen(run);
    AnnounceInCallerLog(run);
    // WriteLogs ends the run, so after a failure nothing below it happens: the work message file,
    // the packet and the journal are left in place.
    if (Dispatch(run, scans) == DriverEnd::kFailed) {
      // The messages already counted stay counted.
      WriteLifetimeCounter(run.core, run.hostFiles.lifetime);
      WriteLogs(run);
    }
    CleanUp(run);
    DeleteImportedPacket(run);
    RemoveFinishedJournal(run);
    if (!importing || !NextPacket(run)) break;
  }
  WriteLogs(run);
}

}  // namespace velt
