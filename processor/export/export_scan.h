// The export scan of one conference: reads the conference's message base
// from the first message after its pointer and writes every message that
// goes to the host into the work message file, as QWK reply records.
//
// ExportRun (the run room) calls ExportScan once for every conference it
// exchanges with the host, in ascending order, after it has read the
// conference's table record and pointer record, reset confMsgCount and
// the conference's confImported / confExported / confOriginated to 0,
// refreshed the status panel and written the node status. The scan:
//  - opens and closes the message base, its index and the work message
//    file itself (all shared); when the work message file is empty it
//    writes its block 1 (the host identifier, blank-filled) and calls
//    BackupPointerFile(session.core, session.files);
//  - shows its lines in the message area (rows 14 to screenRows - 1) and
//    writes its per-message lines to session.logs.allMessageLog when that
//    is not null;
//  - raises session.counters.taggedCount, nonEchoCount, hostSkippedCount,
//    sysopCount and zkTagCount, and calls MessageTick(session) after every
//    message it writes to the work message file (which counts it in
//    confMsgCount, runTotal and the lifetime counter); when MessageTick
//    returns Tick::kStop it ends after that message, through its
//    end-of-conference step, and says so in `stopped`;
//  - appends NETNEWS copies with session.baseWriter, under
//    session.config.settings.speedMode;
//  - ends with its end-of-conference step, which commits the request's
//    lastMessage with the conference's counts (CommitConferenceTotals).
// It does not log the conference's operations, write its caller-log
// entry or commit the new pointer: ExportRun does that with what the scan
// hands back. File failures go to the error trap as everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "conftable/conference_entry.h"

namespace velt {

struct Session;

struct ExportScanRequest {
  int conf = 0;                      // the local conference n
  conftable::ConferenceEntry entry;  // its conference table record
  int32_t lastMessage = 0;           // P: its LastMessage
  double firstMessage = 1;           // S: P + 1, the first number wanted
  std::string basePath;              // its message base, blanks trimmed
  std::string workMessageFile;       // workDir + hostId + ".MSG"
};

struct ExportScanResult {
  // The conference's new LastMessage: the number of the last message
  // header read; the request's lastMessage when the base holds fewer than
  // 3 blocks or nothing past the pointer.
  int32_t lastMessage = 0;
  // Messages written with this board's origin tag line (OriginCount).
  int32_t originCount = 0;
  // ESC was pressed in MessageTick: ExportRun ends its conference loop
  // after committing this conference.
  bool stopped = false;
};

ExportScanResult ExportScan(Session& session, const ExportScanRequest& request);

}  // namespace velt
