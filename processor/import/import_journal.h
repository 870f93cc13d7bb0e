// The import journal (HOSTID.IMJ beside the pointer file): which packet is
// being imported and how far, so that a run killed in the middle of a
// packet (power cut, kill -9, a full disk) can be run again without
// storing the messages before the crash a second time, and with the counts
// the killed run never logged.
//
// The journal is written after every handled message, once its storing has
// finished (records, index and header written), never before. So:
//  - a crash before or during an append leaves the journal at the message
//    before; the base repair cuts the torn append and the message is stored
//    again once: nothing lost, nothing twice;
//  - a kill between the end of the append and the journal write leaves
//    the journal one message behind: that one message is stored twice.
//    Only one message lies between two journal writes, so no more than one.
//
// The file holds two fixed slots written in turn, each with its own
// sequence number and check sum. A write touches only the older slot, so a
// torn write leaves the newer one whole: a crash at any point leaves the
// old state or the new.
//
// The slots are stored through memory shared with the file, with no
// system call a message. A kill needs no commit: what was stored is in the
// system's cache and reaches the disk without us. Only a power cut loses
// what is not committed, so SLOW mode commits the journal every
// kJournalCommitEvery messages and at the end of every conference: a power
// cut then leaves it at most that many messages behind, and those are
// stored twice. Never ahead of the base, which SLOW mode commits at every
// message before its slot is written. FAST mode commits neither the base
// nor the journal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velt {

struct Core;
class RecordSource;
class SharedFile;

struct ImportJournal {
  std::string packetName;  // as the run named it; "" for a lone MESSAGES.DAT
  uint64_t messagesSize = 0;
  uint64_t messagesHash = 0;  // PacketHash of MESSAGES.DAT
  int64_t done = 0;   // messages of the packet walked past, stored or not
  int64_t total = 0;  // messages in the packet
  // The conference being imported at the last write, -1 once its totals
  // are committed: its host number, its export pointer and the messages
  // stored in it, which only the end of the conference commits to the
  // pointer file and the logs.
  int32_t conference = -1;
  int32_t host = -2;
  int32_t pointer = 0;
  int32_t confCount = 0;
  // The pointer had followed every message stored: a message stored again
  // after a crash moves it on too.
  bool pointerAtTop = false;
  // The lifetime counter as its file held it when the packet began, and
  // after the last message stored.
  int32_t lifetimeBase = 0;
  int32_t lifetimeNow = 0;
  // The run's messages stored and given a tag line so far (its earlier
  // packets too), which only the end of the run logs; 0 once a run that
  // goes on to its logs has them.
  int32_t stored = 0;
  int32_t tagged = 0;
  bool complete = false;  // every message handled (a lone MESSAGES.DAT)

  bool SamePacket(uint64_t size, uint64_t hash) const {
    return messagesSize == size && messagesHash == hash;
  }
};

// HOSTID.IMJ from the pointer file's name.
std::string JournalFileName(std::string_view pointerFileName);

// A 64-bit hash of MESSAGES.DAT that ignores what the import itself
// writes back into it (the status byte, the addressee and the sender of a
// header), so that a MESSAGES.DAT a killed run left behind still matches
// its packet. `messages` gets the count of messages the walk finds, and
// `endRecord` (when given) FindEndRecord's end, found on the way.
uint64_t PacketHash(std::span<const uint8_t> bytes, int64_t* messages);
uint64_t PacketHash(RecordSource& records, int64_t* messages,
                    int64_t* endRecord = nullptr);

// One slot's bytes, and a slot read back (none when torn or foreign).
inline constexpr size_t kJournalSlot = 256;
void EncodeJournalSlot(const ImportJournal& j, uint64_t sequence,
                       std::span<uint8_t, kJournalSlot> slot);
std::string EncodeJournalSlot(const ImportJournal& j, uint64_t sequence);
std::optional<ImportJournal> DecodeJournalSlot(std::string_view slot,
                                               uint64_t* sequence);

inline constexpr int kJournalCommitEvery = 64;

// Keeps the journal of one packet's import.
class JournalWriter {
 public:
  JournalWriter(Core& core, std::string fileName);
  ~JournalWriter();

  // The newer whole slot of the file, none when there is no journal.
  std::optional<ImportJournal> Read();
  // `slow`: SLOW mode, which commits every kJournalCommitEvery writes, and
  // at once at a `boundary` (a conference's end, the packet's).
  void Write(const ImportJournal& j, bool slow, bool boundary = false);
  void Remove();

 private:
  Core& core_;
  std::unique_ptr<SharedFile> file_;
  std::span<uint8_t> slots_;  // the file's slots in memory, when mapped
  std::string fileName_;
  uint64_t sequence_ = 0;
  int uncommitted_ = 0;  // SLOW writes since the last commit
};

}  // namespace velt
