/*
 * Ends a run by recording its results in the run log, the conference report, the unmapped report
 * and the caller log. WriteLogs drives the helpers, which take counters, maps and file names from
 * the shared Run. The message base and the super log are closed first, while the host files stay
 * open until the end because the reports and the caller log still use them. WriteLogs does not
 * return: it finishes by throwing RunEnd.
 */
#include "processor/run/log_step.h"

#include <memory>
#include <string>
#include <vector>

#include "processor/core/identity.h"
#include "processor/core/run_end.h"
#include "processor/core/shared_file.h"
#include "processor/logs/unmapped_report.h"
#include "processor/logs/write_logs.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/pointer_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

void ShowStep(Run& run, std::string_view statusText, bool blankName) {
  Session& s = run.session;
  std::string_view origin = PanelOriginText(
      run.cmdWord == "IMPORT", run.config.settings.localTags,
      run.config.settings.hostTags, run.config.maps.confTagIdx, 0);
  ShowLogStep(run.core.console, s.panel, s.counters,
              run.hostFiles.lifetime.count, origin, run.core.screenRows,
              statusText, blankName);
}

void WriteRunLog(Run& run, const platform::DateTime& now) {
  std::string name =
      HostFileDirectory(run.cfgFile) + run.config.settings.logName;
  std::unique_ptr<SharedFile> log =
      SharedFile::Open(run.core, name, platform::Access::kReadWrite, true);
  // Only a log of length 0 gets the header, so later runs append below the existing one.
  if (log && log->Length() == 0)
    log->WriteAt(0, RunLogHeader(kExeName, kVersion));
  // Releases the first handle before the same file is opened again below.
  log.reset();
  std::string line = RunLogLine(now, run.hostId, run.config.settings.netTagChar,
                                run.cmdWord, run.session.counters);
  // The header is already written here, so a run without a line of its own can still leave a log
  // that holds just the header.
  if (line.empty()) return;
  log = SharedFile::Open(run.core, name, platform::Access::kReadWrite, true);
  if (log) log->Append(line);
}

void WriteConferenceReport(Run& run, const platform::DateTime& now) {
  std::vector<ReportRow> rows;
  for (int n = 0; n < run.hostFiles.confCount; ++n) {
    if (!run.config.maps.Networked(n)) continue;
    // The counts come from the stored pointer record, not from the session counters, and the name
    // comes from the conference table.
    PointerRecord rec = ReadPointerRecord(run.hostFiles, n);
    rows.push_back({ReadConference(run.hostFiles, n).Name(), n,
                    rec.ImportedCount, rec.ExportedCount, rec.OriginCount});
  }
  std::unique_ptr<SharedFile> report =
      SharedFile::Create(run.core, run.config.settings.reportFile);
  if (report) report->WriteAt(0, ConferenceReport(run.hostId, now, rows));
}

// Only a run that met host conferences no CONVERT= maps writes the
// report; another leaves the last one (dated) for the sysop to act on.
void WriteUnmappedReport(Run& run, const platform::DateTime& now) {
  const UnmappedConferences& unmapped = run.session.unmapped;
  if (unmapped.empty()) return;
  std::vector<int> freeLocals;
  // Lists the local numbers still free for a CONVERT= line: with confCount 5 and conferences 0 and
  // 2 networked, these are 1, 3 and 4.
  for (int n = 0; n < run.hostFiles.confCount; ++n)
    if (!run.config.maps.Networked(n)) freeLocals.push_back(n);
  std::unique_ptr<SharedFile> report = SharedFile::Create(
      run.core, SideFileName(run.hostFiles.pointerFileName, ".UNM"));
  if (report)
    report->WriteAt(0, UnmappedReport(run.hostId, now, unmapped, freeLocals));
}

void WriteCallerLogClosing(Run& run, const platform::DateTime& now) {
  // The closing entries are left out when the run has no caller log open.
  if (!run.hostFiles.callerLog) return;
  int minutes =
      MinutesUsed(platform::SecondsSinceMidnight(now), run.runStartTime);
  for (const CallerLogClosingEntry& e :
       CallerLogClosingEntries(run.session.counters.runTotal, run.cmdWord,
                               minutes, now, kExeName, kVersion))
    AppendCallerLogEntry(
        run.hostFiles, e.text,
        e.indented ? CallerLogForm::kIndented : CallerLogForm::kFullWidth);
}

}  // namespace

void WriteLogs(Run& run) {
  Session& s = run.session;
  ShowStep(run, "Write Logs...", true);
  NodeStatus(s.node, ProgramTitle(), "U", "Writing Logs...");

  // Every file but the conference table, the pointer file, the caller log
  // and the node status file.
  run.baseWriter.Close();
  run.superLog.file.reset();

  WriteRunLog(run, run.core.host.clock.Now());
  NodeStatus(s.node, ProgramTitle(), "U", "Operations REPORT");
  WriteConferenceReport(run, run.core.host.clock.Now());
  WriteUnmappedReport(run, run.core.host.clock.Now());
  WriteCallerLogClosing(run, run.core.host.clock.Now());

  // The node is released only after the last NodeStatus call, and the host files close once no
  // report needs them.
  FreeNode(s.node);
  s.node.Close();
  run.hostFiles.Close();

  ShowStep(run, "Completed!", false);
  ShowDoneLine(run.core.console, run.core.screenRows, kExeName, run.cmdWord,
               run.hostId);
  throw RunEnd{0};
}

}  // namespace velt
