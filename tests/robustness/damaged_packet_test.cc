// A good mail packet damaged in every way a hub, a disk or a transfer can
// damage one, each copy imported whole: none may crash, hang or break the
// rules ImportedPacket checks (no base left damaged, no message stored
// that the packet does not hold whole, a kept packet logged). Where the
// damage has a clear result (the packet kept, the messages before the
// damage stored) that result is asserted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/readers.h"
#include "processor/import/testing/packet_builder.h"

namespace {

using velt::testing::BuildPacket;
using velt::testing::MessageBlocks;
using velt::testing::PacketHeaderBlock;
using velt::testing::PacketMessageParts;

constexpr size_t kRecord = 128;

fuzz::Outcome Import(const std::string& packet) {
  try {
    return fuzz::ImportedPacket(fuzz::Bytes(
        reinterpret_cast<const uint8_t*>(packet.data()), packet.size()));
  } catch (const fuzz::BrokenRule& e) {
    ADD_FAILURE() << e.what();
    return {};
  }
}

PacketMessageParts Msg(int conference, std::vector<std::string> lines) {
  PacketMessageParts m;
  m.conference = conference;
  m.lines = std::move(lines);
  return m;
}

// Three messages for the two conferences the board takes, of 2, 3 and 2
// records.
std::vector<PacketMessageParts> Good() {
  return {Msg(1, {"First."}),
          Msg(3, {std::string(100, 'a'), std::string(100, 'b')}),
          Msg(1, {"Third."})};
}

bool Kept(const fuzz::Outcome& o) { return o.exitCode == 1; }

TEST(DamagedPacket, GoodPacketIsStoredWhole) {
  fuzz::Outcome o = Import(BuildPacket(Good()));
  EXPECT_FALSE(o.runEnded);
  EXPECT_FALSE(Kept(o));
  EXPECT_EQ(o.records, 3u);
}

TEST(DamagedPacket, CutAtEveryLength) {
  const std::string good = BuildPacket(Good());
  // The records a cut may end at without cutting a message.
  const size_t ends[] = {1, 3, 6, 8};
  for (size_t len = 0; len <= good.size(); ++len) {
    fuzz::Outcome o = Import(good.substr(0, len));
    size_t records = len / kRecord;
    size_t stored = 0;
    bool atEnd = false;
    for (size_t i = 1; i < std::size(ends); ++i)
      if (records >= ends[i]) stored = i;
    for (size_t e : ends) atEnd = atEnd || records == e;
    EXPECT_FALSE(o.runEnded) << len;
    EXPECT_EQ(o.records, stored) << "cut to " << len;
    // A packet of fewer than 2 records is kept too.
    EXPECT_EQ(Kept(o), !atEnd || records < 2) << "cut to " << len;
  }
}

TEST(DamagedPacket, EveryHeaderFieldChanged) {
  const std::string good = BuildPacket(Good());
  // Offsets inside a QWK header: status, number, date, time, to, from,
  // subject, password, reference, block count, active flag, conference,
  // logical number, network tag.
  const size_t fields[] = {0,   1,   7,   8,   10,  15,  16,  18,  20,  21,
                           45,  46,  70,  71,  95,  96,  107, 108, 115, 116,
                           118, 121, 122, 123, 124, 125, 126, 127};
  const char values[] = {'\0', ' ', '-', ':', '0', '9', '\xE3', '\xFF', 'x'};
  const size_t headers[] = {1, 3, 6};  // record index from 0
  for (size_t h : headers)
    for (size_t f : fields)
      for (char v : values) {
        std::string d = good;
        d[h * kRecord + f] = v;
        fuzz::Outcome o = Import(d);
        EXPECT_FALSE(o.runEnded) << h << " " << f << " " << int(v);
      }
}

TEST(DamagedPacket, BadBlockCountsKeepThePacketAfterTheMessagesBefore) {
  // The second message's count (3 is its true one; 7 runs one record past
  // the end of the packet).
  for (const char* count : {"0", "-1", "-99999", "999999", "7", "  "}) {
    std::vector<PacketMessageParts> ms = Good();
    ms[1].blockCount = count;
    fuzz::Outcome o = Import(BuildPacket(ms));
    EXPECT_FALSE(o.runEnded) << count;
    EXPECT_TRUE(Kept(o)) << count;
    EXPECT_EQ(o.records, 1u) << count;
  }
}

TEST(DamagedPacket, ConferencesOutOfRangeAreNotStored) {
  for (int conf : {0, 2, 4, 999, 32767, 65535}) {
    std::vector<PacketMessageParts> ms = Good();
    ms[1].conference = conf;
    fuzz::Outcome o = Import(BuildPacket(ms));
    EXPECT_FALSE(o.runEnded) << conf;
    EXPECT_EQ(o.records, 2u) << conf;
  }
}

TEST(DamagedPacket, TextWithNoLineEndIsStored) {
  std::vector<PacketMessageParts> ms = Good();
  std::string packet = PacketHeaderBlock() + MessageBlocks(ms[0]);
  std::string second = MessageBlocks(ms[1]);
  for (size_t i = kRecord; i < second.size(); ++i)
    if (second[i] == '\xE3') second[i] = 'z';
  packet += second + MessageBlocks(ms[2]);
  fuzz::Outcome o = Import(packet);
  EXPECT_FALSE(o.runEnded);
  EXPECT_FALSE(Kept(o));
  EXPECT_EQ(o.records, 3u);
}

TEST(DamagedPacket, MessagesOfMaximumLength) {
  // 254 text blocks of full lines: a message of 255 blocks, and one more.
  for (int blocks : {254, 255}) {
    std::vector<PacketMessageParts> ms = Good();
    ms[1].lines.assign(static_cast<size_t>(blocks) * kRecord / 80,
                       std::string(79, 'q'));
    fuzz::Outcome o = Import(BuildPacket(ms));
    EXPECT_FALSE(o.runEnded) << blocks;
    EXPECT_FALSE(Kept(o)) << blocks;
    EXPECT_GE(o.records, 2u) << blocks;
  }
}

}  // namespace
