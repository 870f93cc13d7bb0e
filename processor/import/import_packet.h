// The import of one mail packet: walks the MESSAGES.DAT that ImportRun has
// unpacked into the work directory and stores every message of a
// conference exchanged with the host in the local message base.
//
// ImportRun (the run room) calls ImportPacket once for every packet, after
// the unpack command (when the system unpacks at all), with the status
// panel showing "Check *.QW?". The import:
//  - tests and opens the files named in the request itself (MESSAGES.DAT
//    shared, read and write: changed headers are written back) and closes
//    them before it returns;
//  - walks the messages conference by conference; at every change of
//    conference (and at its end) it shows the conference's summary line,
//    calls LogConference(session, ...) when the conference stored messages,
//    writes the caller-log entry (AppendCallerLogEntry) and commits the
//    conference's totals (CommitConferenceTotals) with
//    session.counters.confImported, confExported and confOriginated, which
//    it resets to 0 for the next conference with confMsgCount;
//  - writes NodeStatus(session.node, ...) for every conference, calls
//    CheckOtherNodes(session.node, session.config.settings.speedMode)
//    after the messages it handles when a node status file is configured,
//    appends with session.baseWriter under that speedMode, raises
//    session.counters.taggedCount and zkTagCount, writes its per-message
//    lines to session.logs.allMessageLog when that is not null, and calls
//    MessageTick(session) after every message stored (which counts it in
//    confMsgCount, runTotal and the lifetime counter);
//  - honours onlyConf and skiptoConf: skiptoConf becomes -1 once its
//    conference is reached, for the packets after this one too;
//  - on Tick::kStop from MessageTick, or a damaged message in a handled
//    conference, takes its abort step: commits the pending conference,
//    closes MESSAGES.DAT and returns with keepPacket set.
// It never deletes the packet or the work files (the run sequence's
// clean-up does). File failures go to the error trap as everywhere.
#pragma once

#include <cstdint>
#include <string>

namespace velt {

struct Session;

// The packet's files in the work directory, and what the run knows of it.
struct ImportRequest {
  std::string messagesFile;  // workDir + "MESSAGES.DAT"
  std::string controlFile;   // workDir + "CONTROL.DAT"
  std::string netFlagsFile;  // workDir + "NETFLAGS.DAT" (tells a packet kind)
  // currentPacket: the packet that was unpacked, as the run named it; ""
  // when a MESSAGES.DAT already lay in the work directory. Named in the
  // "Missing MESSAGES.DAT in " line.
  std::string packetName;
  int16_t onlyConf = -1;  // the local conference given with ONLY, -1 none
};

struct ImportOutcome {
  // The packet must stay where it is (KILLQWK does not delete it): set
  // whenever the packet was not imported to its end. ESC, a damaged
  // message, fewer than 2 records, a packet of an unknown kind, no
  // MESSAGES.DAT.
  bool keepPacket = false;
  // ESC was pressed (MessageTick returned Tick::kStop).
  bool stopped = false;
  // The import went on from where a killed run's journal left it.
  bool resumed = false;
  // DUPCHECK: the same MESSAGES.DAT was imported to its end before, and
  // nothing of it was imported again.
  bool repeated = false;
  // The journal of a packet imported to its end, kept marked complete
  // until the run has deleted the packet: a kill before that finds the
  // packet done, not new. The run removes it then; empty when none.
  std::string finishedJournal;
};

// `skiptoConf` is the run's SKIPTO conference (-1 none), cleared here once
// reached.
ImportOutcome ImportPacket(Session& session, const ImportRequest& request,
                           int16_t& skiptoConf);

}  // namespace velt
