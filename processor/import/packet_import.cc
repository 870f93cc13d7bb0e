#include "processor/import/packet_import.h"

#include <algorithm>
#include <map>

#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/import/import_lines.h"
#include "processor/import/message_window.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/conference_totals.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/lifetime_counter.h"
#include "processor/pointers/pointer_file.h"
#include "processor/routing/configuration.h"
#include "processor/session/node_status.h"
#include "processor/session/session.h"
#include "processor/stores/control_dat.h"
#include "processor/stores/read_base_range.h"

namespace velt {

namespace {

constexpr int kUpdateColumn = 40;

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Whether the host map has an entry for host conference `host`.
bool InHostMap(const ConferenceMaps& maps, int host) {
  return host >= 0 && host <= maps.maxHost &&
         static_cast<size_t>(host) < maps.hostMap.size();
}

}  // namespace

PacketImport::PacketImport(Session& s, const ImportRequest& request,
                           int16_t& skiptoConf, SharedFile& messages,
                           RecordSource& records, int64_t endRecord)
    : s_(s),
      request_(request),
      skiptoConf_(skiptoConf),
      messages_(messages),
      walk_(endRecord < 0 ? PacketWalk(records)
                          : PacketWalk(records, endRecord)) {
  if (s.config.settings.dupCheck == 1)
    dups_ = std::make_unique<DupHashes>(
        s.core, SideFileName(s.files.pointerFileName, ".DUP"));
}

void PacketImport::Journal(JournalWriter* writer, const ImportJournal& resumed,
                           bool resuming) {
  journalWriter_ = writer;
  journal_ = resumed;
  journalOwned_ = resuming;
  if (resuming) {
    skipUntil_ = resumed.done;
    ResumeConference();
  }
}

void PacketImport::ResumeConference() {
  int conf = journal_.conference;
  if (conf < 0 || conf >= s_.files.confCount) return;
  int32_t committed =
      ClampToInt32(ReadPointerRecord(s_.files, conf).LastMessage);
  int32_t pointer = std::max(committed, journal_.pointer);
  // A message stored after the journal's last write (the one a crash
  // between the two is stored again) moves it on when it was at the top.
  if (journal_.pointerAtTop)
    pointer = std::max(
        pointer,
        ReadBaseRange(s_.core, ReadConference(s_.files, conf).TrimmedPath(),
                      BaseRangeEnd::kHighest));
  currentLocal_ = conf;
  BeginConference(journal_.host, pointer);
  committedLocal_ = conf;
  s_.counters.confImported = 0;
  s_.counters.confExported = 0;
  s_.counters.confOriginated = 0;
  s_.counters.confMsgCount = journal_.confCount;
  // The messages after the skipped ones go on in it, unless the map has
  // changed since: then the first of them closes it.
  previousHost_ = LocalOf(journal_.host) == conf ? journal_.host : -2;
}

bool PacketImport::Slow() const {
  return s_.config.settings.speedMode < kFastMode;
}

void PacketImport::NoteUnmapped(int host) {
  ++s_.unmapped[host].messages;
  unmappedSeen_ = true;
}

void PacketImport::NameUnmapped() {
  if (request_.controlFile.empty() ||
      !FileExists(s_.core, request_.controlFile))
    return;
  std::map<int, std::string> names =
      ControlDatConferenceNames(ReadWholeFile(s_.core, request_.controlFile));
  for (auto& [host, c] : s_.unmapped) {
    auto named = names.find(host);
    if (c.name.empty() && named != names.end()) c.name = named->second;
  }
}

namespace {

// A packet's entry among the message hashes.
uint64_t PacketKey(uint64_t messagesHash) {
  return messagesHash ^ 0x9E3779B97F4A7C15ull;
}

}  // namespace

ImportOutcome PacketImport::Run() {
  ImportOutcome outcome;
  // DUPCHECK: a hub that sends the same packet again.
  uint64_t packetKey = PacketKey(journal_.messagesHash);
  if (dups_ && skipUntil_ == 0 && dups_->Seen(packetKey)) {
    std::string text = RepeatedPacketText(
        request_.packetName.empty() ? "MESSAGES.DAT" : request_.packetName);
    ShowWindowLine(s_.core, kYellow, text);
    AppendErrorLog(s_.core, text);
    // Another packet's journal stays for that packet.
    if (journalWriter_ && journalOwned_) journalWriter_->Remove();
    outcome.repeated = true;
    return outcome;
  }
  // One message kept for the whole walk: its header's texts keep their
  // room from message to message.
  PacketMessage m;
  while (walk_.Next(m)) {
    int host = m.HostConference();
    if (++ordinal_ <= skipUntil_ && !m.damaged) {
      // Handled by the run this one resumes: SKIPTO and the count of the
      // unmapped conferences see it as that run did.
      if (Selected(host) && LocalOf(host) < 0) NoteUnmapped(host);
      continue;
    }
    bool selected = Selected(host);
    if (selected && host != previousHost_) ChangeConference(host);
    bool handled = selected && currentLocal_ >= 0;
    if (handled) ShowStatusPanel(s_);
    if (m.damaged) {
      // Nothing of it is stored, and the messages after it cannot be
      // found: the packet stays for the sysop to look at.
      ReportDamaged(m);
      outcome.keepPacket = true;
      break;
    }
    if (!handled) {
      if (selected) NoteUnmapped(host);
      continue;
    }
    if (HandleMessage(m) == After::kStop) {
      outcome.keepPacket = true;
      outcome.stopped = true;
      break;
    }
  }
  if (committedLocal_ >= 0) CloseConference(true);
  if (dups_ && !outcome.keepPacket) dups_->Add(packetKey);
  if (unmappedSeen_) NameUnmapped();
  EndJournal(outcome);
  return outcome;
}

void PacketImport::WriteJournal(bool stored) {
  if (!journalWriter_) return;
  journalOwned_ = true;
  journal_.done = ordinal_;
  journal_.conference = currentLocal_;
  journal_.host = previousHost_;
  journal_.pointer = numbers_.pointer();
  journal_.pointerAtTop = numbers_.pointer() == numbers_.predicted();
  // Written before MessageTick counts the message, which it does at once.
  int32_t tick = stored ? 1 : 0;
  journal_.confCount = s_.counters.confMsgCount + tick;
  journal_.stored = s_.counters.runTotal + tick;
  journal_.tagged = s_.counters.taggedCount;
  int32_t count = s_.files.lifetime.count;
  journal_.lifetimeNow = stored && count < INT32_MAX ? count + 1 : count;
  journalWriter_->Write(journal_, Slow());
}

void PacketImport::JournalConferenceStart() {
  // The journal names the conference before its first message is stored,
  // with the pointer as it stands: a kill after that append then finds the
  // conference (its pointer at the top moves onto the copy stored again),
  // where the journal of the conference before would leave the pointer
  // behind the import's own messages, to be sent back to the hub.
  if (!journalWriter_ ||
      (journalOwned_ && journal_.conference == currentLocal_))
    return;
  journalOwned_ = true;
  journal_.done = ordinal_ - 1;
  journal_.conference = currentLocal_;
  journal_.host = previousHost_;
  journal_.pointer = numbers_.pointer();
  // Numbered already: one above the base's highest number.
  journal_.pointerAtTop = numbers_.pointer() + 1 == numbers_.predicted();
  journal_.confCount = s_.counters.confMsgCount;
  journal_.stored = s_.counters.runTotal;
  journal_.tagged = s_.counters.taggedCount;
  journal_.lifetimeNow = s_.files.lifetime.count;
  journalWriter_->Write(journal_, Slow());
}

void PacketImport::EndJournal(ImportOutcome& outcome) {
  if (!journalWriter_) return;
  // A MESSAGES.DAT a killed run left without its packet: the packet,
  // still in place, must not be imported again, so the journal stays,
  // marked complete, until that packet's import ends.
  bool lone = request_.packetName.empty() && !journal_.packetName.empty();
  // MSGCOUNT.BIN first, then the journal: the journal below no longer
  // holds the messages the counter has not counted, and the run writes the
  // counter only after its clean-up. A kill between the two writes then
  // leaves the counter at the journal's last count, which a resume takes
  // as counted; the other order loses the packet's whole count.
  if (journalOwned_) WriteLifetimeCounter(s_.core, s_.files.lifetime);
  if (!outcome.keepPacket && !lone) {
    // Nothing of this packet in it: another packet's, which this one
    // replaces.
    if (!journalOwned_) {
      journalWriter_->Remove();
      return;
    }
    outcome.finishedJournal = JournalFileName(s_.files.pointerFileName);
  }
  // The journal stays for the packet kept (ESC, a damaged message), still
  // to come, or still to be deleted: this run goes on to write the counter
  // and the logs, so nothing of its counts is left for the next.
  if (!journalOwned_) return;
  if (!outcome.keepPacket) {
    journal_.complete = true;
    journal_.done = journal_.total;
  }
  journal_.conference = -1;
  journal_.host = -2;
  journal_.confCount = 0;
  journal_.stored = 0;
  journal_.tagged = 0;
  journal_.lifetimeBase = journal_.lifetimeNow = s_.files.lifetime.count;
  journalWriter_->Write(journal_, Slow(), true);
}

bool PacketImport::Selected(int host) {
  const ConferenceMaps& maps = s_.config.maps;
  if (!InHostMap(maps, host)) return true;
  int local = maps.hostMap[static_cast<size_t>(host)];
  if (skiptoConf_ >= 0) {
    if (local != skiptoConf_) return false;
    skiptoConf_ = -1;
  }
  return request_.onlyConf < 0 || local == request_.onlyConf;
}

int PacketImport::LocalOf(int host) const {
  const ConferenceMaps& maps = s_.config.maps;
  int local =
      InHostMap(maps, host) ? maps.hostMap[static_cast<size_t>(host)] : -1;
  return local >= s_.files.confCount || local < 0 ? -1 : local;
}

void PacketImport::ChangeConference(int host) {
  Core& core = s_.core;
  previousHost_ = host;
  if (committedLocal_ >= 0) CloseConference(false);

  currentLocal_ = LocalOf(host);
  if (currentLocal_ < 0) {
    AppendErrorLog(core, UnmappedConferenceLogText(s_.hostId, host));
    ShowWindowLine(core, kLightRed, UnmappedConferenceScreenText(host));
  } else {
    BeginConference(
        host,
        ClampToInt32(ReadPointerRecord(s_.files, currentLocal_).LastMessage));
  }
  committedLocal_ = currentLocal_;
  s_.counters.confImported = 0;
  s_.counters.confExported = 0;
  s_.counters.confOriginated = 0;
}

void PacketImport::BeginConference(int host, int32_t pointer) {
  conference_ = ReadConference(s_.files, currentLocal_);
  basePath_ = conference_.TrimmedPath();
  numbers_.Begin(pointer);
  NodeStatus(s_.node, ProgramTitle(), "U",
             "Import " + s_.hostId + " " + conference_.Name());
  s_.panel.loopConf = currentLocal_;
  s_.panel.hostConfShown = host;
  s_.panel.confName = conference_.Name();
  s_.panel.statusText = kThinkingText;
  ShowStatusPanel(s_);
  s_.counters.confMsgCount = 0;
}

void PacketImport::CloseConference(bool finishing) {
  Core& core = s_.core;
  Console& c = core.console;
  const std::string& name = conference_.Name();
  int32_t count = s_.counters.confMsgCount;
  c.Locate(core.screenRows - 1, 2);
  c.Colors(kBrightWhite, kBlue);
  c.Print(ConferenceSummaryLine(name, count));
  // The logs hear of a conference left with nothing stored only at the
  // end of the packet.
  if (finishing || count > 0) {
    c.ShowAt(kUpdateColumn, kBrightWhite,
             UpdateVerboseText(s_.logs.settings.dayName));
    LogConference(s_, committedLocal_, name, count, 0);
    c.ShowAt(kUpdateColumn, kBrightWhite, kUpdateCallerLogText);
    if (s_.files.callerLog)
      AppendCallerLogEntry(s_.files, CallerLogConferenceEntry(name, count),
                           CallerLogForm::kIndented);
  }
  CommitConferenceTotals(s_.files, committedLocal_, numbers_.pointer(),
                         s_.counters.confImported, s_.counters.confExported,
                         s_.counters.confOriginated);
  // After the commit, never before: a crash between the two counts the
  // conference's messages twice, never loses them.
  if (journalWriter_ && journalOwned_) {
    journal_.conference = -1;
    journal_.host = -2;
    journal_.confCount = 0;
    journalWriter_->Write(journal_, Slow(), true);
  }
  c.ShowAt(kUpdateColumn, kLightGrey, std::string(18, ' '));
  WindowNewLine(core);
  committedLocal_ = -2;
}

void PacketImport::ReportDamaged(const PacketMessage& m) {
  std::string text = "Damaged MESSAGES.DAT in " + request_.packetName +
                     " at record" + common::NumberText(m.record);
  AppendErrorLog(s_.core, text);
  ShowWindowLine(s_.core, kLightRed, text);
}

}  // namespace velt
