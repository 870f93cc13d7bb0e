/*
 * Builds packets in memory as strings of whole 128-byte blocks. A message's text is laid out
 * first, then lengthened or cut, and only then is its header encoded, because the header's block
 * count is taken from the finished text. A test that wants a wrong count has to set it explicitly.
 */
#include "processor/import/testing/packet_builder.h"

#include <algorithm>
#include <span>

#include "common/fields.h"
#include "processor/stores/qwk_block.h"
#include "processor/stores/qwk_header.h"

namespace velt::testing {

std::string PacketHeaderBlock(std::string_view producer) {
  return common::PadRight(producer, kQwkBlockSize);
}

std::string TextBlocks(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\xE3';
  // Rounds up: 183 bytes give (183 + 127) / 128 = 2 blocks, and empty text gives none.
  size_t blocks = (text.size() + kQwkBlockSize - 1) / kQwkBlockSize;
  return common::PadRight(text, blocks * kQwkBlockSize);
}

std::string MessageBlocks(const PacketMessageParts& m) {
  std::string text = TextBlocks(m.lines);
  if (m.extraBlocks > 0)
    text +=
        std::string(static_cast<size_t>(m.extraBlocks) * kQwkBlockSize, ' ');
  // Dropping more blocks than there are leaves no text; without the min the unsigned subtraction
  // would wrap.
  if (m.extraBlocks < 0)
    text.resize(text.size() -
                std::min(text.size(),
                         static_cast<size_t>(-m.extraBlocks) * kQwkBlockSize));
  QwkHeader h;
  h.Status = m.status;
  h.NumberField = m.number;
  h.Date = m.date;
  h.Time = m.time;
  h.ToField = m.to;
  h.FromField = m.from;
  h.Subject = m.subject;
  h.Password = m.password;
  h.RefNumber = std::string(1, '0');
  // The 1 added is the header block itself, so a message without text counts 1.
  h.BlockCount =
      m.blockCount.empty()
          ? QwkNumberText(static_cast<int64_t>(text.size() / kQwkBlockSize) + 1)
          : m.blockCount;
  h.SetConference(static_cast<uint16_t>(m.conference));
  h.NetTagFlag = static_cast<char>(m.netTag);
  QwkBlock block{};
  EncodeQwkHeader(h, block);
  return std::string(block.begin(), block.end()) + text;
}

std::string BuildPacket(const std::vector<PacketMessageParts>& messages,
                        std::string_view producer) {
  std::string out = PacketHeaderBlock(producer);
  for (const PacketMessageParts& m : messages) out += MessageBlocks(m);
  return out;
}

std::string SpareRecords(int count) {
  return std::string(static_cast<size_t>(count) * kQwkBlockSize, ' ');
}

}  // namespace velt::testing
