// The base walk and checker on a real board's base, on bases our writer
// made, and on copies of the real base damaged one way each.
#include "processor/stores/base_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "processor/stores/message_base_writer.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "processor/stores/text_lines.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using Kind = BaseFindingKind;
using testing::Mbf;

using Sample = testing::SampleBase;

// Keeps the order of the findings, so comparing with an expected list also pins down the order in
// which the checker's steps run.
std::vector<Kind> Kinds(const BaseCheck& check) {
  std::vector<Kind> kinds;
  for (const BaseFinding& f : check.findings) kinds.push_back(f.kind);
  return kinds;
}

// The sample has 9 records: the header record, then four messages of one header and one text block
// each. Message n therefore starts at record 2 * n and has its text in record 2 * n + 1, which is
// where the record numbers in the damage cases below come from.
TEST(BaseWalk, TheRealBaseMessageByMessage) {
  Sample s;
  BaseWalk walk = WalkMessageBase(s.base);
  ASSERT_TRUE(walk.header);
  EXPECT_EQ(walk.header->HighestMsg, 4);
  EXPECT_EQ(walk.records, 9);
  EXPECT_EQ(walk.stop, BaseWalkStop::kEnd);
  ASSERT_EQ(walk.messages.size(), 4u);
  const char* texts[] = {"Test Message", "Hello World!", "GroupPW needed.",
                         "Reply Msg"};
  for (int n = 1; n <= 4; ++n) {
    const BaseMessage& m = walk.messages[static_cast<size_t>(n - 1)];
    EXPECT_EQ(m.record, 2 * n);
    EXPECT_EQ(m.Number(), n);
    EXPECT_TRUE(m.whole && m.Active());
    EXPECT_EQ(m.text.size(), 128u);
    EXPECT_EQ(StoredTextLines(m.text), std::vector<std::string>{texts[n - 1]});
  }
  EXPECT_EQ(walk.messages[2].header.Subject, "Another message          ");
}

TEST(BaseCheck, TheRealBaseIsWhole) {
  Sample s;
  BaseCheck check = CheckMessageBase(s.base, s.index);
  EXPECT_TRUE(check.clean()) << check.Text();
  EXPECT_EQ(check.Text(), "");
}

// One writer serves the three bases in turn and goes back to B after C and after FULL, so appends
// to different files are interleaved. B comes up three times with two messages a time, hence the 6
// messages expected at the end.
TEST(BaseCheck, BasesOurWriterMadeAreWhole) {
  testing::TestHost t;
  testing::WriteBase(t, "B", 0, 0, 100);
  testing::WriteBase(t, "C", 250, 100, 300);
  // Room for one message: the second is refused and leaves the lock field
  // set, as the board's protocol wants.
  testing::WriteBase(t, "FULL", 250, 100, 152);
  const std::vector<std::string> one = {"One line\xE3"};
  // Three blocks make this message longer than the other, so finding whatever follows it depends
  // on its record count being right.
  const std::vector<std::string> three = {std::string(128, 'a'),
                                          std::string(128, 'b'), "c\xE3"};
  MessageBaseWriter writer(t.core());
  for (const char* base : {"B", "C", "B", "FULL", "B", "FULL"}) {
    for (const auto* blocks : {&one, &three}) {
      MessageToStore m =
          NetworkMessage(base, "SYSOP", "ALL", "Hi", *blocks, kSlowMode);
      writer.Append(m);
    }
  }
  // The files are read back from disk below, so the writer has to be done with them first.
  writer.Close();
  for (const char* base : {"B", "C"}) {
    BaseCheck check = testing::CheckBaseFiles(t.dir() + base);
    EXPECT_TRUE(check.clean()) << base << ":\n" << check.Text();
  }
  EXPECT_EQ(WalkMessageBase(t.ReadFile("B")).messages.size(), 6u);
  BaseCheck full = testing::CheckBaseFiles(t.dir() + "FULL");
  // Exactly one finding: the refused message must leave the counts, the index and the records
  // agreeing, with nothing but the lock field to report.
  EXPECT_EQ(full.findings.size(), 1u) << full.Text();
  EXPECT_TRUE(full.Has(BaseFindingKind::kLocked));
}

// Index offsets go by 4-byte entries, so 8 is entry 3 and 12 is entry 4. In the header record the
// cases write the highest number at 0, the lowest at 4, the active count at 8 and the lock field
// at 16. MessageByte changes a message's record count at 9 and its active mark at 120.
TEST(BaseCheck, EachDamageIsNamed) {
  struct Case {
    const char* what;
    std::function<void(Sample&)> damage;
    // In the order the checker reports them; empty when the base must pass.
    std::vector<Kind> kinds;
    std::string firstText;  // the first finding's text, when given
  };
  const Case cases[] = {
      {"index entry 3 points at a text block",
       [](Sample& s) { s.PutMbf(s.index, 8, 5); },
       {Kind::kIndexAtTextBlock, Kind::kUnindexedMessage},
       "index entry 3 (message 3) points at record 5, a text block of "
       "message 2 (record 4)"},
      {"highest number says 7",
       [](Sample& s) { s.PutMbf(s.base, 0, 7); },
       {Kind::kHighestDisagrees},
       "the header's highest number is 7, but the highest message is 4 "
       "(record 8)"},
      {"the last index entry was never written",
       [](Sample& s) { s.PutMbf(s.index, 12, 0); },
       {Kind::kUnindexedTail},
       "records 8-9 (messages 4 to 4) follow the last indexed message, and "
       "no index entry reaches them"},
      {"a writer left the lock field set",
       [](Sample& s) { s.base.replace(16, 6, "LOCKED"); },
       {Kind::kLocked},
       "the lock field reads \"LOCKED\": a writer holds the base or did not "
       "finish"},
      {"active count says 5",
       [](Sample& s) { s.PutMbf(s.base, 8, 5); },
       {Kind::kActiveDisagrees},
       "the header counts 5 active messages, but the base holds 4"},
      {"lowest number above message 1",
       [](Sample& s) {
         // Dropping the first entry keeps the others right: entries 1 to 3 now stand for messages
         // 2 to 4 and still point at records 4, 6 and 8. That leaves message 1 both below the
         // lowest number and without an entry.
         s.PutMbf(s.base, 4, 2);
         // The index now starts at message 2.
         s.index = s.index.substr(4);
       },
       {Kind::kLowestDisagrees, Kind::kUnindexedMessage},
       "the header's lowest number is 2, but message 1 (record 2) lies "
       "below it"},
      {"two index entries swapped",
       [](Sample& s) {
         // Both entries still point at real headers, but of each other's message, so neither marks
         // one as reached. Messages 3 and 4 are indexed, which puts 1 and 2 before the tail, and
         // they are reported singly.
         s.PutMbf(s.index, 0, 4);
         s.PutMbf(s.index, 4, 2);
       },
       {Kind::kIndexWrongMessage, Kind::kIndexWrongMessage,
        Kind::kUnindexedMessage, Kind::kUnindexedMessage},
       "index entry 1 (message 1) points at record 4, the header of message "
       "2"},
      {"an index entry past the end",
       [](Sample& s) { s.PutMbf(s.index, 16, 40); },
       {Kind::kIndexPastTheEnd},
       "index entry 5 (message 5) points at record 40, past the end of the "
       "base (record 9)"},
      {"message 4 counts 3 records",
       [](Sample& s) { s.MessageByte(4, 9) = 3; },
       {Kind::kRunsPastTheEnd},
       "message 4 at record 8 counts 3 records, but the base ends at record "
       "9"},
      {"message 2 counts 0 records",
       [](Sample& s) { s.MessageByte(2, 9) = 0; },
       {Kind::kZeroRecordCount, Kind::kIndexNotAHeader, Kind::kIndexNotAHeader,
        Kind::kIndexNotAHeader},
       "the message header at record 4 counts 0 records; the records from "
       "there on cannot be walked"},
      {"the base cut inside its last record",
       [](Sample& s) { s.base.resize(s.base.size() - 100); },
       {Kind::kTornRecord, Kind::kRunsPastTheEnd},
       "the base ends in a partial record: 28 bytes after record 8"},
      {"the index cut inside an entry",
       [](Sample& s) { s.index.resize(18); },
       {Kind::kTornIndex},
       "the index ends in a partial entry: 2 bytes after entry 4"},
      {"no header record",
       [](Sample& s) { s.base.resize(100); },
       {Kind::kNoHeaderRecord},
       "the base holds 100 bytes, less than its 128-byte header record"},
      {"an active message no index entry reaches",
       [](Sample& s) { s.PutMbf(s.index, 4, 0); },
       {Kind::kUnindexedMessage},
       "message 2 at record 4 is active, but no index entry reaches it"},
      // Killed messages the board unindexed are no fault, in the middle or
      // at the end.
      {"killed message 2 without its entry",
       [](Sample& s) {
         // The three changes belong together: without the killed mark message 2 would be an
         // unindexed active message, and without the count of 3 the header would disagree with the
         // messages.
         s.PutMbf(s.index, 4, 0);
         s.MessageByte(2, 120) = '\xE2';
         s.PutMbf(s.base, 8, 3);
       },
       {},
       ""},
      {"killed last message without its entry",
       [](Sample& s) {
         // The entry keeps the record number 8 with its sign turned. It has to count as absent,
         // since as a present entry record -8 would lie in no message and give a finding.
         s.PutMbf(s.index, 12, -8);
         s.MessageByte(4, 120) = '\xE2';
         s.PutMbf(s.base, 8, 3);
       },
       {},
       ""},
  };
  for (const Case& c : cases) {
    // A fresh sample for each case, so that damage does not add up from one to the next.
    Sample s;
    c.damage(s);
    BaseCheck check = CheckMessageBase(s.base, s.index);
    EXPECT_EQ(Kinds(check), c.kinds) << c.what << ":\n" << check.Text();
    EXPECT_EQ(check.clean(), c.kinds.empty()) << c.what;
    for (Kind k : c.kinds) EXPECT_TRUE(check.Has(k)) << c.what;
    // A base that passes has no first finding to look at, so its empty firstText is not compared.
    if (!check.findings.empty()) {
      EXPECT_EQ(check.findings[0].text, c.firstText) << c.what;
    }
  }
}

}  // namespace
}  // namespace velt
