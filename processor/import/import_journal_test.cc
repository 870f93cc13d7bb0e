// The journal's slot: every field read back as written, and a slot with
// any byte changed read as none (the newer whole slot then counts).
#include "processor/import/import_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velt {
namespace {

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

TEST(JournalSlot, EveryFieldReadsBackAsWritten) {
  ImportJournal committed = Sample();
  committed.conference = -1;
  committed.host = -2;
  committed.complete = true;
  committed.pointerAtTop = false;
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

TEST(JournalSlot, AnyByteChangedOrCutReadsAsNone) {
  std::string slot = EncodeJournalSlot(Sample(), 5);
  uint64_t sequence = 0;
  for (size_t at = 0; at < slot.size(); ++at) {
    std::string torn = slot;
    torn[at] = static_cast<char>(torn[at] ^ 0x10);
    EXPECT_FALSE(DecodeJournalSlot(torn, &sequence)) << "byte " << at;
  }
  EXPECT_FALSE(DecodeJournalSlot(slot.substr(0, 255), &sequence));
  EXPECT_FALSE(DecodeJournalSlot(std::string(kJournalSlot, '\0'), &sequence));
}

}  // namespace
}  // namespace velt
