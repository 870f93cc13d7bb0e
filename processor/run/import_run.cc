/*
 * Unpacks the current packet unless that is done outside, hands the importer the paths of the
 * three data files in the work directory, and copies the outcome into the run for the steps that
 * follow.
 */
#include "processor/core/screen_layout.h"
#include "processor/logs/run_summary.h"
#include "processor/run/archiver_commands.h"
#include "processor/run/drivers.h"
#include "processor/run/run_state.h"
#include "processor/run/scans.h"
#include "processor/session/archiver.h"

namespace velt {

DriverEnd ImportRun(Run& run, const Scans& scans) {
  Core& core = run.core;
  Settings& settings = run.config.settings;
  Session& s = run.session;
  ShowPhase(s, "Check *.QW?");
  if (settings.archiveExternal == 0)
    RunArchiver(core, UnpackPacketCommand(core, settings, run.currentPacket),
                settings.compressLog);

  ImportRequest request;
  // The names are joined without a separator, so workDir has to end in one: ".\" gives
  // ".\MESSAGES.DAT".
  request.messagesFile = settings.workDir + "MESSAGES.DAT";
  request.controlFile = settings.workDir + "CONTROL.DAT";
  request.netFlagsFile = settings.workDir + "NETFLAGS.DAT";
  request.packetName = run.currentPacket;
  request.onlyConf = run.onlyConf;
  ImportOutcome outcome = scans.importPacket(s, request, run.skiptoConf);
  // These two flags move one way only here, and a false outcome leaves their earlier values
  // standing. finishedJournal is overwritten each time.
  if (outcome.keepPacket) settings.killQwk = 0;
  if (outcome.resumed) run.importResumed = true;
  run.finishedJournal = outcome.finishedJournal;

  ShowRunSummary(core.console, s.counters, run.cmdWord, core.screenRows,
                 [&core] { RedrawWindowSides(core); });
  return DriverEnd::kDone;
}

}  // namespace velt
