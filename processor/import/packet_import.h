// One packet's import, once its MESSAGES.DAT has been read and found to be
// of a known kind: the walk over its messages with the state it keeps from
// message to message (the walk's record, the conference the messages are
// for, the conference whose totals are still to be committed, the number
// the next stored message gets and the conference's pointer).
//
// Every message is selected (SKIPTO, ONLY), its host conference mapped to
// a local one (a change of conference commits the one before), and a
// message of a local conference is handled: the header rules, the
// numbering, its line on the screen and in the logs, the text steps, the
// trash tests, then the trash can or the store with the routing copies,
// and MessageTick. Nothing polls the keyboard between the start of an
// append and its end: ESC (and a stop signal, which reads as ESC) is seen
// only by MessageTick, after a message has been stored whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "conftable/conference_entry.h"
#include "processor/import/conference_numbers.h"
#include "processor/import/dup_check.h"
#include "processor/import/import_journal.h"
#include "processor/import/import_lines.h"
#include "processor/import/import_packet.h"
#include "processor/import/packet_walk.h"
#include "processor/routing/header_rules.h"
#include "processor/stores/message_base_writer.h"
#include "processor/text/message_lines.h"
#include "processor/text/pack_lines.h"
#include "processor/text/text_flags.h"

namespace velt {

class SharedFile;

// The text blocks a message is packed into.
inline constexpr size_t kImportBlocks = 150;

class PacketImport {
 public:
  // `records` reads `messages`, MESSAGES.DAT; changed headers are written
  // back to `messages`. `endRecord`: its end record when the packet's hash
  // found it already, else below 0.
  PacketImport(Session& s, const ImportRequest& request, int16_t& skiptoConf,
               SharedFile& messages, RecordSource& records, int64_t endRecord);

  // Keeps `journal` after every message handled; the messages up to
  // `resumed.done` were handled by an earlier run and are skipped, and the
  // conference it was in goes on from the pointer and the count it had
  // reached. `writer` may be null (IMPORTJOURNAL=N).
  void Journal(JournalWriter* writer, const ImportJournal& resumed,
               bool resuming);

  // Walks the packet to its end (or to ESC, or to a damaged message) and
  // commits the last conference.
  ImportOutcome Run();

 private:
  enum class After { kGoOn, kStop };

  bool Selected(int host);
  // The local conference of a host conference, -1 when none.
  int LocalOf(int host) const;
  void ChangeConference(int host);
  void BeginConference(int host, int32_t pointer);
  void CloseConference(bool finishing);
  void ReportDamaged(const PacketMessage& m);
  // The conference a killed run was in: its totals were never committed.
  void ResumeConference();
  void NoteUnmapped(int host);
  void NameUnmapped();
  bool Slow() const;
  void WriteJournal(bool stored);
  void JournalConferenceStart();
  void EndJournal(ImportOutcome& outcome);

  After HandleMessage(PacketMessage& m);
  void RewriteHeader(const PacketMessage& m);
  void ShowMessageLine(const MessageLineFields& f);
  void SplitAndTag(const PacketMessage& m, MessageFlags& flags, char& tagMark);
  void Store(const QwkHeader& h, char tagMark, int blocks);
  void CopyToMain(const MessageToStore& stored, const QwkHeader& h);
  void CopyToNetNews(const MessageToStore& stored, const QwkHeader& h);

  Session& s_;
  const ImportRequest& request_;
  int16_t& skiptoConf_;
  SharedFile& messages_;
  PacketWalk walk_;

  int previousHost_ = -2;
  int currentLocal_ = -1;
  int committedLocal_ = -2;
  conftable::ConferenceEntry conference_;  // the current local conference
  std::string basePath_;                   // its message base, trimmed
  ConferenceNumbers numbers_;

  std::unique_ptr<DupHashes> dups_;  // DUPCHECK=Y only
  JournalWriter* journalWriter_ = nullptr;
  ImportJournal journal_;
  bool journalOwned_ = false;  // the file holds this packet's journal
  int64_t skipUntil_ = 0;
  int64_t ordinal_ = 0;  // of the message being handled, from 1
  bool unmappedSeen_ = false;

  MessageLines lines_;
  TextFlags textFlags_;  // the text steps' flags, kept for their room
  std::array<std::string, kImportBlocks> blocks_{};
  MessageToStore stored_;  // the message being stored, kept for its room
  std::string lineText_;   // the rest of its screen line, the same
  std::string lineName_;   // the line's name part for...
  int lineNameOf_ = -1;    // ...this local conference
};

}  // namespace velt
