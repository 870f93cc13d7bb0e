/*
 * Checks MessageBaseReader against bases that BaseBuilder makes or that a test writes by hand on
 * the test host. The tests cover the values read, files that are missing, the number of file reads
 * for a long base, and a base that shrinks after it was opened. The read limits depend on the
 * reader's window sizes and must follow them if they change.
 */
#include "processor/stores/message_base_reader.h"

#include <gtest/gtest.h>

#include "processor/stores/base_check.h"
#include "processor/stores/message_header.h"
#include "processor/stores/testing/base_builder.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using platform::FileOp;
using testing::BaseBuilder;
using testing::BuiltMessage;
using testing::TestHost;

TEST(MessageBaseReader, ReadsHeaderIndexAndMessages) {
  TestHost t;
  BaseBuilder b(100, 200);
  BuiltMessage m;
  m.number = 100;
  // With its end byte each line takes 6 and 201 bytes, 207 in all, so the text needs two blocks.
  // With the header that makes records 2 to 4, and the next message starts at record 5.
  m.lines = {"first", std::string(200, 'x')};
  EXPECT_EQ(b.Add(m), 2);
  m.number = 101;
  m.subject = "Second";
  m.lines = {"second"};
  EXPECT_EQ(b.Add(m), 5);
  b.Write(t.dir(), "MSGS/ECHO");
  // The builder makes whole bases.
  BaseCheck check = CheckMessageBase(b.BaseBytes(), b.IndexBytes());
  EXPECT_TRUE(check.clean()) << check.Text();

  // The blanks are there for the reader to trim, and the backslash path must reach the file
  // written as MSGS/ECHO.
  MessageBaseReader r(t.core(), "  MSGS\\ECHO ");
  // Header record, three records and two records make six. The index keeps the full 200 entries it
  // was built with, though two are used.
  EXPECT_EQ(r.Blocks(), 6);
  EXPECT_EQ(r.IndexEntries(), 200);
  MessageBaseHeader h = r.Header();
  EXPECT_EQ(h.HighestMsg, 101);
  EXPECT_EQ(h.LowestMsg, 100);
  EXPECT_EQ(r.Entry(1).HeaderRecord, 2);
  EXPECT_EQ(r.Entry(2).HeaderRecord, 5);
  EXPECT_FALSE(r.Entry(3).Present());

  MessageHeader first = DecodeMessageHeader(r.Record(2));
  EXPECT_EQ(first.MsgNumber, 100);
  EXPECT_EQ(first.RecordCount, 3);
  std::string text = r.Records(3, 2);
  // Two blocks of 128 bytes; the 207 bytes of text leave 49 blanks at the end.
  ASSERT_EQ(text.size(), 256u);
  EXPECT_EQ(text.substr(0, 6), "first\xE3");
  EXPECT_EQ(text.substr(6, 201), std::string(200, 'x') + "\xE3");
  EXPECT_EQ(text.substr(207), std::string(49, ' '));
  EXPECT_EQ(DecodeMessageHeader(r.Record(5)).Subject,
            "Second                   ");

  // Outside the base and the index: zeros, which is no message.
  EXPECT_EQ(DecodeMessageHeader(r.Record(7)).RecordCount, 0);
  EXPECT_FALSE(r.Entry(201).Present());
  // Record 6 exists but 7 does not: a run that leaves the base gives nothing, not its first part.
  EXPECT_EQ(r.Records(6, 2), "");
}

TEST(MessageBaseReader, MissingFilesReadAsEmptyAndAreNotCreated) {
  TestHost t;
  // One header record and no index file beside it.
  t.WriteFile("MSGS/ONLY", testing::BaseHeaderBytes(5, 1, 5));
  {
    // The inner block closes both readers before the files are looked for.
    MessageBaseReader r(t.core(), "MSGS\\ONLY");
    EXPECT_EQ(r.Blocks(), 1);
    EXPECT_EQ(r.IndexEntries(), 0);
    MessageBaseReader none(t.core(), "MSGS\\NONE");
    EXPECT_EQ(none.Blocks(), 0);
  }
  EXPECT_FALSE(t.Exists("MSGS/ONLY.ndx"));
  EXPECT_FALSE(t.Exists("MSGS/NONE"));
  // A missing file is an ordinary case for the reader and leaves no entry in the log.
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

TEST(MessageBaseReader, ReadsALongBaseInLargePieces) {
  TestHost t;
  BaseBuilder b(1, 3000);
  BuiltMessage m;
  for (int n = 1; n <= 2000; ++n) {
    m.number = n;
    b.Add(m);
  }
  b.Write(t.dir(), "BIG");
  // The count starts before the reader is opened, so its reads on opening fall under the limits
  // below.
  t.files().ClearCalls();
  MessageBaseReader r(t.core(), "BIG");
  // Each message takes a header and one text block: 1 + 2000 * 2 records. Message n therefore has
  // its header at record 2n.
  ASSERT_EQ(r.Blocks(), 4001);
  for (int64_t block = 2; block < r.Blocks(); block += 2) {
    MessageHeader h = DecodeMessageHeader(r.Record(block));
    ASSERT_EQ(h.MsgNumber, static_cast<double>(block / 2)) << block;
    ASSERT_EQ(r.Records(block + 1, 1).substr(0, 6), "Hello ") << block;
  }
  for (int k = 1; k <= 3000; ++k) r.Entry(k);
  // Eight windows of 512 records cover the base, and the header read on opening makes nine. The
  // 3000 index entries fit in one window of 4096.
  EXPECT_LE(t.files().Count(FileOp::kRead, "BIG"), 9);
  EXPECT_LE(t.files().Count(FileOp::kRead, "BIG.ndx"), 1);
}

TEST(MessageBaseReader, ABaseCutShortMeanwhileReadsAsZeros) {
  TestHost t;
  BaseBuilder b(1, 10);
  BuiltMessage m;
  b.Add(m);
  b.Write(t.dir(), "CUT");
  MessageBaseReader r(t.core(), "CUT");
  ASSERT_EQ(r.Blocks(), 3);
  // The reader goes on with the three records it measured, though the file now ends inside the
  // second.
  t.WriteFile("CUT", b.BaseBytes().substr(0, 200));
  // Record 2 starts at byte 128, so 72 of its bytes remain; the other 184 of the 256 asked for
  // must be zeros, not old bytes.
  EXPECT_EQ(r.Records(2, 2).substr(72), std::string(184, '\0'));
}

}  // namespace
}  // namespace velt
