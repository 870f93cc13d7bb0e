#include <string>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/logs/run_summary.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/conference_totals.h"
#include "processor/pointers/pointer_file.h"
#include "processor/run/archiver_commands.h"
#include "processor/run/drivers.h"
#include "processor/run/file_stamp.h"
#include "processor/run/run_state.h"
#include "processor/run/scans.h"
#include "processor/session/archiver.h"

namespace velt {

namespace {

constexpr int kLogNoteColumn = 40;

// The conference's lines in the logs, with what the screen shows meanwhile
// at row screenRows - 2.
void LogExportedConference(Run& run, int conf, const std::string& name,
                           int32_t count, int32_t originated) {
  Console& c = run.core.console;
  int row = run.core.screenRows - 2;
  c.Locate(row, kLogNoteColumn);
  c.Colors(kBrightWhite, kBlue);
  c.Print("Update VERBOSE.LOG");
  LogConference(run.session, conf, name, count, originated);
  c.Locate(row, kLogNoteColumn);
  c.Print("Update CALLER.LOG ");
  AppendCallerLogEntry(run.hostFiles,
                       name + ":" + common::NumberText(count) + " messages",
                       CallerLogForm::kIndented);
  c.Locate(row, kLogNoteColumn);
  c.Colors(kLightGrey, kBlue);
  c.Print(std::string(18, ' '));
}

// One exchanged conference: its scan, its logs and its new pointer.
// Returns true when ESC stopped the scan.
bool ExportConference(Run& run, const Scans& scans, int conf) {
  Session& s = run.session;
  s.counters.confMsgCount = 0;
  ExportScanRequest request;
  request.conf = conf;
  request.entry = ReadConference(run.hostFiles, conf);
  s.panel.confName = request.entry.Name();
  request.lastMessage =
      static_cast<int32_t>(ReadPointerRecord(run.hostFiles, conf).LastMessage);
  request.firstMessage = static_cast<double>(request.lastMessage) + 1;
  request.basePath = request.entry.TrimmedPath();
  request.workMessageFile = run.workMessageFile;
  s.counters.confImported = 0;
  s.counters.confExported = 0;
  s.counters.confOriginated = 0;
  ShowStatusPanel(s);
  run.core.console.Colors(kBrightWhite, kBlue);
  NodeStatus(s.node, ProgramTitle(), "U",
             "Export " + run.hostId + " " + request.entry.Name());

  ExportScanResult result = scans.exportScan(s, request);

  if (s.counters.confMsgCount > 0)
    LogExportedConference(run, conf, request.entry.Name(),
                          s.counters.confMsgCount, result.originCount);
  CommitConferenceTotals(run.hostFiles, conf, result.lastMessage,
                         s.counters.confImported, s.counters.confExported,
                         s.counters.confOriginated);
  return result.stopped;
}

// "Compression failed!!" unless the pack left a reply packet. An old
// packet that is still there unchanged is no success: the archiver failed
// on it (a full disk, a damaged packet), and the work message file, whose
// messages' pointers are already stored, must stay for the next run.
DriverEnd Pack(Run& run) {
  Settings& settings = run.config.settings;
  ShowPhase(run.session, "Compressing");
  std::string reply = ReplyPacketName(settings, run.hostId);
  FileStamp before = StampOf(run.core, reply);
  RunArchiver(
      run.core,
      PackReplyCommand(run.core, settings, run.hostId, run.workMessageFile),
      settings.compressLog);
  if (FileExists(run.core, reply) &&
      (!before.present || StampOf(run.core, reply) != before))
    return DriverEnd::kDone;
  ShowAndLog(run.core, "Compression failed!!", kYellow);
  return DriverEnd::kFailed;
}

}  // namespace

DriverEnd ExportRun(Run& run, const Scans& scans) {
  Core& core = run.core;
  Settings& settings = run.config.settings;
  const ConferenceMaps& maps = run.config.maps;
  Session& s = run.session;
  ShowPhase(s, "Check *.REP");

  if (run.replyMode == 2 && settings.archiveExternal == 0) {
    core.console.Window(kMessageAreaTop, core.screenRows - 1);
    RunArchiver(core, ExtractReplyCommand(core, settings, run.hostId),
                settings.compressLog);
    if (!FileExists(core, run.workMessageFile)) {
      ShowAndLog(core, "UnCompress failed!!", kYellow);
      return DriverEnd::kFailed;
    }
  }

  for (int n = 0; n <= maps.maxLocal; ++n) {
    s.panel.loopConf = n;
    s.panel.hostConfShown = maps.Networked(n) ? maps.confMap[n] : -1;
    s.panel.statusText = "Thinking...";
    ShowStatusPanel(s);
    if ((run.onlyConf >= 0 && run.onlyConf != n) || !maps.Networked(n))
      continue;
    // A CONVERT line may name the number one past the table's last
    // conference; there is no conference, base or pointer record there.
    if (n >= run.hostFiles.confCount) continue;
    if (ExportConference(run, scans, n)) break;
  }

  ShowRunSummary(core.console, s.counters, run.cmdWord, core.screenRows,
                 [&core] { RedrawWindowSides(core); });

  if (s.counters.runTotal == 0 && run.replyMode == 0) {
    DeleteFile(core, run.workMessageFile);
    core.console.Locate(core.screenRows - 1, 14);
    core.console.Colors(kYellow, kBlue);
    core.console.Print("No packet to send...");
    return DriverEnd::kDone;
  }
  if (settings.archiveExternal == 0 &&
      (s.counters.runTotal > 0 || run.replyMode == 1))
    return Pack(run);
  return DriverEnd::kDone;
}

}  // namespace velt
