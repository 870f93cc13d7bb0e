// Mail packets' MESSAGES.DAT made by the tests, byte by byte: the packet
// header block and each message as a QWK header block and its text blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt::testing {

// A packet header block a known kind of hub writes ("RoseMail" at 30).
inline constexpr std::string_view kRoseMailProducer =
    "Produced by the MYHUB hub on RoseMail 2.60";

// The fields a packet's message and the message stored from it share,
// with the tests' usual values.
struct MessageFields {
  std::string date = "12-25-93";
  std::string time = "10:30";
  std::string to = "ALL";
  std::string from = "JOE USER";
  std::string subject = "Hello";
  std::string password;
};

struct PacketMessageParts : MessageFields {
  char status = ' ';
  std::string number = "1";
  int conference = 1;
  // The text lines; each gets its 0xE3.
  std::vector<std::string> lines = {"Hello there."};
  // The block count field; empty: the true count.
  std::string blockCount;
  uint8_t netTag = ' ';
  // Text blocks added after the text (blank), or -n to drop n of them.
  int extraBlocks = 0;
};

// The 128-byte packet header block: `producer`, blank-filled.
std::string PacketHeaderBlock(std::string_view producer = kRoseMailProducer);

// The text of `lines`, each ended by 0xE3, blank-filled to whole blocks.
std::string TextBlocks(const std::vector<std::string>& lines);

// One message: its header block and its text blocks.
std::string MessageBlocks(const PacketMessageParts& m);

// The header block, then every message.
std::string BuildPacket(const std::vector<PacketMessageParts>& messages,
                        std::string_view producer = kRoseMailProducer);

// Blank records (spare records some packers leave at the end).
std::string SpareRecords(int count);

}  // namespace velt::testing
