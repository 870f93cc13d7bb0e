// The walk over MESSAGES.DAT: where the messages end, what ends the walk,
// and the fields and text it hands on.
#include "processor/import/packet_walk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/fields.h"
#include "processor/import/testing/packet_builder.h"

namespace velt {
namespace {

using testing::BuildPacket;
using testing::MessageBlocks;
using testing::PacketMessageParts;
using testing::SpareRecords;

std::span<const uint8_t> Bytes(const std::string& s) {
  // The span only points into `s`, so the string has to live as long as the span is used: a named
  // string for a walk that is kept, or a temporary used up within one expression.
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

PacketMessageParts Msg(int lines, std::string count = "") {
  // An empty `count` leaves the builder to work out the true one. Msg(627) is 627 * 61 = 38247
  // bytes of text, which fill 299 blocks; with the header block that makes 300 records.
  PacketMessageParts m;
  m.lines.assign(static_cast<size_t>(lines), std::string(60, 'x'));
  m.blockCount = std::move(count);
  return m;
}

struct Seen {
  int64_t record;
  int64_t blocks;
  bool damaged;
  // Lets EXPECT_EQ compare whole vectors, so a surplus or absent message fails a case just as a
  // wrong field does.
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.record << ", " << s.blocks << ", " << s.damaged << "}";
}

std::vector<Seen> Walk(const std::string& packet) {
  std::vector<Seen> out;
  for (const PacketMessage& m : WalkPacket(Bytes(packet)))
    out.push_back({m.record, m.blocks, m.damaged});
  return out;
}

TEST(PacketWalk, FindsTheEndOfTheLastMessage) {
  // A 60-character line is 61 bytes with its line end: 2 lines fill one
  // block, 3 need two.
  const std::string two = BuildPacket({Msg(2), Msg(3)});
  // A garbled record inside the chain, its count still good.
  PacketMessageParts garbled = Msg(2);
  // Slashes stand where the usual date has dashes. The cases expect such a record to count when a
  // good message follows it, but not when it comes last.
  garbled.date = "12/25/93";
  struct Case {
    const char* name;
    std::string packet;
    std::vector<Seen> expected;
  };
  // Record 1 is the packet header, so messages start at 2. In `two` they take records 2-3 and 4-6,
  // 768 bytes in all; cutting 128 or only 5 bytes leaves five whole records, and the message at 4,
  // which claims three, comes back damaged. A count of 0 or -3 cannot tell where the next message
  // starts, so the good one behind it is not expected.
  const std::vector<Case> cases = {
      {"two messages", two, {{2, 2, false}, {4, 3, false}}},
      {"three spare records skipped",
       two + SpareRecords(3),
       {{2, 2, false}, {4, 3, false}}},
      {"a final message of one record",
       BuildPacket({Msg(2), Msg(0)}),
       {{2, 2, false}, {4, 1, false}}},
      {"only a one-record message", BuildPacket({Msg(0)}), {{2, 1, false}}},
      {"a last message of 300 records",
       BuildPacket({Msg(2), Msg(627)}) + SpareRecords(2),
       {{2, 2, false}, {4, 300, false}}},
      {"spare records that are not blank",
       two + std::string(256, 'z'),
       {{2, 2, false}, {4, 3, false}}},
      {"a record whose date is garbled, inside the chain",
       BuildPacket({Msg(2), garbled, Msg(2)}),
       {{2, 2, false}, {4, 2, false}, {6, 2, false}}},
      {"a garbled record after the last message",
       two + MessageBlocks(garbled),
       {{2, 2, false}, {4, 3, false}}},
      {"block count 0 ends the walk",
       BuildPacket({Msg(2), Msg(2, "0"), Msg(2)}),
       {{2, 2, false}, {4, 0, true}}},
      {"block count -3 ends the walk",
       BuildPacket({Msg(2), Msg(2, "-3"), Msg(2)}),
       {{2, 2, false}, {4, -3, true}}},
      {"a count that runs past the end",
       BuildPacket({Msg(2), Msg(2, "9")}),
       {{2, 2, false}, {4, 9, true}}},
      {"a last message cut short",
       two.substr(0, two.size() - 128),
       {{2, 2, false}, {4, 3, true}}},
      {"a torn last record is no part of a message",
       two.substr(0, two.size() - 5),
       {{2, 2, false}, {4, 3, true}}},
      {"bytes after the last whole record",
       two + "\x1A",
       {{2, 2, false}, {4, 3, false}}},
      {"the packet header alone", testing::PacketHeaderBlock(), {}},
      {"nothing", "", {}},
      {"less than a record", "Produced", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.packet), c.expected) << c.name;
}

TEST(PacketWalk, EndRecordIsTheLastRecordOfAMessage) {
  // The second message starts at 4 and has 3 records, so it ends at 4 + 3 - 1 = 6; the spare
  // records do not move the end.
  EXPECT_EQ(
      FindEndRecord(Bytes(BuildPacket({Msg(2), Msg(3)}) + SpareRecords(3))), 6);
  // A damaged header is the end: the walk meets it.
  EXPECT_EQ(FindEndRecord(Bytes(BuildPacket({Msg(2), Msg(2, "0")}))), 4);
  // Without a message the exact value is left open; it only has to lie before the first message
  // record.
  EXPECT_LT(FindEndRecord(Bytes(BuildPacket({}) + SpareRecords(2))),
            kFirstMessageRecord);
}

TEST(PacketWalk, HandsOnTheHeaderAndTheText) {
  PacketMessageParts a = Msg(3);
  a.conference = 5;
  a.from = "SOMEONE";
  PacketMessageParts b = Msg(1);
  // 261 is 0x0105, so this fails if the high byte is dropped: the low byte alone would give 5.
  b.conference = 261;
  std::string packet = BuildPacket({a, b});
  // A high byte that is a blank reads as 0.
  std::string blanked = packet;
  // The first message's header starts at offset 128. Taken as a number, the blank (0x20) would
  // turn conference 5 into 8197.
  blanked[128 + 124] = ' ';

  std::vector<PacketMessage> messages = WalkPacket(Bytes(packet));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].HostConference(), 5);
  EXPECT_EQ(messages[0].header.FromField, common::PadRight("SOMEONE", 25));
  EXPECT_EQ(messages[1].HostConference(), 261);
  EXPECT_EQ(WalkPacket(Bytes(blanked))[0].HostConference(), 5);

  PacketWalk walk(Bytes(packet));
  std::optional<PacketMessage> first = walk.Next();
  ASSERT_TRUE(first);
  // The first message has a header and two text blocks, records 2 to 4, so the walk now stands at
  // 5.
  EXPECT_EQ(walk.currentRecord(), 5);
  EXPECT_EQ(walk.TextOf(*first), packet.substr(256, 3 * 128 - 128));
  EXPECT_EQ(walk.TextOf(*first), testing::TextBlocks(a.lines));
}

}  // namespace
}  // namespace velt
