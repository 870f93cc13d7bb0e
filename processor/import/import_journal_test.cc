// The journal's slot: every field read back as written, and a slot with
// any byte changed read as none (the newer whole slot then counts).
#include "processor/import/import_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/byte_hash.h"
#include "processor/import/packet_walk.h"
#include "processor/import/testing/packet_builder.h"

namespace velt {
namespace {

// Every number here is different, so two fields swapped between encoder and decoder cannot pass
// unseen. The size needs more than 32 bits, lifetimeBase is negative to try the sign, and the two
// flags differ: the flag byte is 2, and exchanging its bits would give 1.
ImportJournal Sample() {
  ImportJournal j;
  j.packetName = "C:\\QWK\\MYHUB.QW0";
  j.messagesSize = 1234567890123ull;
  j.messagesHash = 0xFEDCBA9876543210ull;
  j.done = 412;
  j.total = 900;
  j.conference = 7;
  j.host = 12;
  j.pointer = 2147483000;
  j.confCount = 99;
  j.lifetimeBase = -5;
  j.lifetimeNow = 1000;
  j.stored = 300;
  j.tagged = 250;
  j.complete = false;
  j.pointerAtTop = true;
  return j;
}

// The fields are compared one by one because ImportJournal has no comparison of its own: a field
// added to the struct and the slot is tested only once it has a line here too. EXPECT rather than
// ASSERT, so one run reports every field that differs, each with the case's name.
void ExpectSame(const ImportJournal& a, const ImportJournal& b,
                const std::string& what) {
  EXPECT_EQ(a.packetName, b.packetName) << what;
  EXPECT_EQ(a.messagesSize, b.messagesSize) << what;
  EXPECT_EQ(a.messagesHash, b.messagesHash) << what;
  EXPECT_EQ(a.done, b.done) << what;
  EXPECT_EQ(a.total, b.total) << what;
  EXPECT_EQ(a.conference, b.conference) << what;
  EXPECT_EQ(a.host, b.host) << what;
  EXPECT_EQ(a.pointer, b.pointer) << what;
  EXPECT_EQ(a.confCount, b.confCount) << what;
  EXPECT_EQ(a.lifetimeBase, b.lifetimeBase) << what;
  EXPECT_EQ(a.lifetimeNow, b.lifetimeNow) << what;
  EXPECT_EQ(a.stored, b.stored) << what;
  EXPECT_EQ(a.tagged, b.tagged) << what;
  EXPECT_EQ(a.complete, b.complete) << what;
  EXPECT_EQ(a.pointerAtTop, b.pointerAtTop) << what;
}

// Sends journals through the encoder and back. Between them the cases set each flag bit both ways
// and give conference and host their negative resting values as well as real numbers.
TEST(JournalSlot, EveryFieldReadsBackAsWritten) {
  ImportJournal committed = Sample();
  committed.conference = -1;
  committed.host = -2;
  committed.complete = true;
  committed.pointerAtTop = false;
  // The empty name gives a length byte of 0, which must read back as "" and not as a failed slot.
  ImportJournal lone = Sample();
  lone.packetName = "";
  struct Case {
    std::string name;
    ImportJournal journal;
  };
  for (const Case& c : std::vector<Case>{{"in a conference", Sample()},
                                         {"conference committed", committed},
                                         {"a lone MESSAGES.DAT", lone}}) {
    std::string slot = EncodeJournalSlot(c.journal, 77);
    ASSERT_EQ(slot.size(), kJournalSlot) << c.name;
    uint64_t sequence = 0;
    std::optional<ImportJournal> back = DecodeJournalSlot(slot, &sequence);
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(sequence, 77u) << c.name;
    ExpectSame(*back, c.journal, c.name);
  }
}

// The path is 310 characters and the slot has room for 248 - 82 = 166, so the encoder drops the
// first 144: 156 of the D's and the 10 characters of the file's name remain.
TEST(JournalSlot, APathTooLongForTheSlotKeepsItsEnd) {
  ImportJournal j = Sample();
  j.packetName = std::string(300, 'D') + "\\MYHUB.QWK";
  uint64_t sequence = 0;
  std::optional<ImportJournal> back =
      DecodeJournalSlot(EncodeJournalSlot(j, 1), &sequence);
  ASSERT_TRUE(back);
  EXPECT_LT(back->packetName.size(), j.packetName.size());
  EXPECT_TRUE(back->packetName.ends_with("DDD\\MYHUB.QWK"));
  EXPECT_EQ(back->done, j.done);
}

// A flip in bytes 0-7 breaks the magic and one in bytes 248-255 the stored check sum; any between
// must be caught by the hash. At byte 81 the name's length 16 becomes 0, still a valid length, so
// the range test alone would let it through.
TEST(JournalSlot, AnyByteChangedOrCutReadsAsNone) {
  std::string slot = EncodeJournalSlot(Sample(), 5);
  uint64_t sequence = 0;
  for (size_t at = 0; at < slot.size(); ++at) {
    std::string torn = slot;
    torn[at] = static_cast<char>(torn[at] ^ 0x10);
    EXPECT_FALSE(DecodeJournalSlot(torn, &sequence)) << "byte " << at;
  }
  // One byte short fails the size test, before any field is looked at; zeros of the right size
  // fail on the magic.
  EXPECT_FALSE(DecodeJournalSlot(slot.substr(0, 255), &sequence));
  EXPECT_FALSE(DecodeJournalSlot(std::string(kJournalSlot, '\0'), &sequence));
}

// A view, not a copy: the string must outlive it and stay unchanged.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The packet's hash as the import's walk defines it: the packet header,
// each message the walk meets (its header less the bytes the import may
// rewrite, then its text), and the bytes past the last one whole, 64 KiB
// a piece.
uint64_t WalkedHash(const std::string& packet, int64_t* messages) {
  std::span<const uint8_t> bytes = Bytes(packet);
  // A packet shorter than one record is hashed as far as it goes; first(128) on it would be out of
  // range.
  uint64_t h = common::HashBytes(
      common::kByteHashSeed, bytes.first(std::min<size_t>(128, bytes.size())));
  PacketWalk walk(bytes);
  // Stays here when no whole message is found, so all that follows the packet header is then
  // hashed as the tail.
  int64_t next = kFirstMessageRecord;
  *messages = 0;
  while (std::optional<PacketPlace> m = walk.NextPlace()) {
    std::span<const uint8_t> header =
        bytes.subspan(static_cast<size_t>(m->record - 1) * 128, 128);
    // Bytes 1-20 and 71-127 count; byte 0 and bytes 21-70 are left out. The offsets are written as
    // numbers, so a change to PacketHash's own constants makes the two hashes differ.
    h = common::HashBytes(h, header.subspan(1, 20));
    h = common::HashBytes(h, header.subspan(71));
    // A damaged message gives its header to the hash but is not counted and does not move `next`.
    if (m->damaged) break;
    ++*messages;
    h = common::HashBytes(h, walk.TextOf(*m));
    next = walk.currentRecord();
  }
  // Cut into the same 65536-byte pieces as PacketHash, so the results agree whether or not
  // HashBytes minds where a run is split. Nothing is added when the packet ends before `next`.
  for (size_t at = static_cast<size_t>(next - 1) * 128; at < bytes.size();
       at += 65536)
    h = common::HashBytes(
        h, bytes.subspan(at, std::min<size_t>(65536, bytes.size() - at)));
  return h;
}

// Compares the single pass with two separate readings of the same bytes: WalkedHash for hash and
// count, FindEndRecord for the end.
TEST(PacketHash, HashesWhatTheWalkMeetsInOnePass) {
  using testing::BuildPacket;
  using testing::MessageBlocks;
  using testing::PacketMessageParts;
  using testing::SpareRecords;
  auto msg = [](int lines, std::string count = "") {
    PacketMessageParts m;
    m.lines.assign(static_cast<size_t>(lines), std::string(60, 'x'));
    m.blockCount = std::move(count);
    return m;
  };
  // Garbled by its date alone; its lines are those of any msg(2).
  PacketMessageParts garbled = msg(2);
  garbled.date = "12/25/93";
  const std::string two = BuildPacket({msg(2), msg(3)});
  // Links that do not look like headers are tried both with and without a message after them:
  // PacketHash keeps what they added to the running hash only in the first case, and otherwise
  // hashes their bytes as tail. The tail of 70000 bytes is more than one 65536-byte piece holds.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"two messages", two},
      {"spare records", two + SpareRecords(3)},
      {"a one-record message last", BuildPacket({msg(2), msg(0)})},
      {"a garbled record inside the chain",
       BuildPacket({msg(2), garbled, msg(2)})},
      {"garbled records chained after the last message",
       two + MessageBlocks(garbled) + MessageBlocks(garbled)},
      {"garbled records, then a message",
       two + MessageBlocks(garbled) + MessageBlocks(msg(2))},
      {"block count 0", BuildPacket({msg(2), msg(2, "0"), msg(2)})},
      {"a count past the end", BuildPacket({msg(2), msg(2, "9")})},
      {"a garbled count past the end", two + MessageBlocks([&] {
                                         PacketMessageParts g = garbled;
                                         g.blockCount = "9";
                                         return g;
                                       }())},
      {"a last message cut short", two.substr(0, two.size() - 128)},
      {"a torn last record", two.substr(0, two.size() - 5)},
      {"a long tail", two + std::string(70000, 'z')},
      {"the packet header alone", testing::PacketHeaderBlock()},
      {"less than a record", "Produced"},
  };
  for (const auto& [name, packet] : cases) {
    // The count and end start at impossible values, so an output PacketHash failed to set would
    // show.
    int64_t expectedCount = 0, count = -1, end = -5;
    BytesSource source(Bytes(packet));
    EXPECT_EQ(PacketHash(source, &count, &end),
              WalkedHash(packet, &expectedCount))
        << name;
    EXPECT_EQ(count, expectedCount) << name;
    EXPECT_EQ(end, FindEndRecord(Bytes(packet))) << name;
  }
}

TEST(PacketHash, ByteHashValuesStayAsJournalsAndDupFilesHoldThem) {
  // A journal or a DUPCHECK file written by an earlier run must still
  // match: the hash of a given run of bytes never changes.
  std::vector<uint8_t> b(100);
  // Cast to a byte, the values run 7, 138, 13 (269 - 256) and so on; as 131 is odd, no two of the
  // 100 are equal.
  for (size_t i = 0; i < b.size(); ++i)
    b[i] = static_cast<uint8_t>(i * 131 + 7);
  std::span<const uint8_t> bytes(b);
  // HashBytes also makes each slot's check sum: were its values to change, existing slots would
  // read as none and a killed run could not be resumed.
  EXPECT_EQ(common::HashBytes(common::kByteHashSeed, bytes),
            0xe8491470505c480cull);
  // Seven bytes are less than one 64-bit word, so a short run is pinned as well as a long one.
  EXPECT_EQ(common::HashBytes(common::kByteHashSeed, bytes.first(7)),
            0xbeb9afa068107fcaull);
}

}  // namespace
}  // namespace velt
