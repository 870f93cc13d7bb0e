// The walk of QWK message files written by other software, and of files
// damaged where a walk can go wrong.
#include "processor/stores/qwk_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fakes/test_util.h"
#include "processor/stores/text_lines.h"

namespace velt {
namespace {

// The file comes back whole as one string, so a case can index it by block: block n starts at byte
// (n - 1) * 128.
std::string ReadPacketFile(const std::string& name) {
  return platform::testing::ReadFile(platform::testing::SourceDir() +
                                     "/processor/stores/testdata/qwk_packets/" +
                                     name);
}

using Lines = std::vector<std::string>;

TEST(QwkWalk, RealPacketsMessageByMessage) {
  struct Expected {
    // Number of the message's header block, counted from 1. Block 1 belongs to the packet itself,
    // so the first message is at 2.
    int64_t block;
    int conference;
    // Compared as a prefix only: whatever follows the name in the header field is not checked.
    const char* from;
    Lines lines;
  };
  struct Case {
    const char* file;
    std::vector<Expected> messages;
  };
  const Case cases[] = {
      {"multicnf_messages.dat",
       {{2,
         0,
         "SYSOP",
         {"Welcome to MULTICNF.QWK",
          "This packet contains multiple conferences and indices."}},
        {4,
         1,
         "ALICE",
         {"Hi Demo User!", "This is conference 1.",
          "Testing multi-conf parsing."}},
        {6,
         1,
         "DEMO USER",
         {"Thanks!", "Replying in the same conference.", "End."}}}},
      // The second line has no line end: it is not part of the text.
      {"pcboard15_messages.dat", {{2, 0, "SYSOP", {"dwedfwefwe"}}}},
      {"unnamed_reply.msg",
       {{2,
         0,
         "SYSOP",
         {"Reply written by a scripted editor.", "Second line of the reply.",
          " ", "--- MultiMail/Linux v0.52"}}}},
      {"vision3_messages.dat",
       {{2, 1, "SysOp", {"Welcome to ViSiON/3."}}, {4, 1, "Alice", {}}}},
  };
  for (const Case& c : cases) {
    QwkWalk walk = WalkQwkMessages(ReadPacketFile(c.file));
    ASSERT_TRUE(walk.block1) << c.file;
    EXPECT_EQ(walk.stop, QwkWalkStop::kEnd) << c.file;
    EXPECT_EQ(walk.tornBytes, 0u) << c.file;
    // ASSERT rather than EXPECT, because the loop below indexes walk.messages by the expected
    // count and a shorter walk would be read past its end.
    ASSERT_EQ(walk.messages.size(), c.messages.size()) << c.file;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      const QwkMessage& m = walk.messages[i];
      const Expected& e = c.messages[i];
      EXPECT_EQ(m.block, e.block) << c.file << " " << i;
      // The count includes the header: each message here is one header block and one text block,
      // which is why the headers follow each other at 2, 4 and 6.
      EXPECT_EQ(m.blocks, 2) << c.file << " " << i;
      EXPECT_TRUE(m.whole);
      EXPECT_EQ(m.header.ConferenceNumber(), e.conference)
          << c.file << " " << i;
      EXPECT_EQ(m.header.FromField.substr(0, std::string(e.from).size()),
                e.from);
      // A message whose text holds no line end gives no lines at all, as Alice's in
      // vision3_messages.dat.
      EXPECT_EQ(StoredTextLines(m.text), e.lines) << c.file << " " << i;
    }
  }
}

// Damages one good packet of 7 blocks, with headers at 2, 4 and 6. A count that cannot be used
// drops its message, while a count that runs past the end keeps the message but marks it as not
// whole.
TEST(QwkWalk, StopsWhereTheBlockCountsGoWrong) {
  const std::string good = ReadPacketFile("multicnf_messages.dat");
  auto withCount = [&](int header, const std::string& count) {
    std::string d = good;
    // The count is six characters at byte 116 of the header block, so for block 4 the change
    // starts at 3 * 128 + 116 = 500. Filling it with blanks to exactly six keeps the file's length
    // and every later block in place.
    d.replace(static_cast<size_t>(header - 1) * 128 + 116, 6,
              (count + "      ").substr(0, 6));
    return d;
  };
  struct Case {
    const char* what;
    std::string bytes;
    size_t messages;
    QwkWalkStop stop;
    // Header block of the message that stopped the walk, or 0 when it came to the end.
    int64_t stopBlock;
    // Bytes after the last whole block: a cut at 6 * 128 + 5 leaves 5, and a file of 127 bytes is
    // torn altogether.
    size_t torn;
  };
  const Case cases[] = {
      {"count 0 in the second message", withCount(4, "0"), 1,
       QwkWalkStop::kBadCount, 4, 0},
      {"count -3 in the first", withCount(2, "-3"), 0, QwkWalkStop::kBadCount,
       2, 0},
      {"count past the end", withCount(6, "9"), 3, QwkWalkStop::kPastTheEnd, 6,
       0},
      {"cut inside the last block", good.substr(0, 6 * 128 + 5), 3,
       QwkWalkStop::kPastTheEnd, 6, 5},
      {"block 1 alone", good.substr(0, 128), 0, QwkWalkStop::kEnd, 0, 0},
      {"shorter than block 1", good.substr(0, 127), 0, QwkWalkStop::kEnd, 0,
       127},
  };
  for (const Case& c : cases) {
    QwkWalk walk = WalkQwkMessages(c.bytes);
    EXPECT_EQ(walk.messages.size(), c.messages) << c.what;
    EXPECT_EQ(walk.stop, c.stop) << c.what;
    EXPECT_EQ(walk.stopBlock, c.stopBlock) << c.what;
    EXPECT_EQ(walk.tornBytes, c.torn) << c.what;
    // The packet's own block is there only when all its 128 bytes are.
    EXPECT_EQ(walk.block1.has_value(), c.bytes.size() >= 128) << c.what;
    if (c.stop == QwkWalkStop::kPastTheEnd) {
      EXPECT_FALSE(walk.messages.back().whole) << c.what;
      // Only the text blocks that are there.
      EXPECT_EQ(walk.messages.back().text.size(),
                static_cast<size_t>(walk.blocks - c.stopBlock) * 128)
          << c.what;
    }
  }
}

}  // namespace
}  // namespace velt
