/*
 * Builds block 1 of a new reply file and sorts a mail packet's block 1 into a kind by exact texts
 * at fixed positions. IsKnownPacket builds on that kind and consults its callback where the kind
 * alone does not decide.
 */
#include "processor/stores/qwk_packet.h"

#include "common/fields.h"

namespace velt {

namespace {

// The text at 1-based `position` equals `text`.
bool TextAt(std::span<const uint8_t, kQwkBlockSize> block, size_t position,
            std::string_view text) {
  // Positions count from 1 and offsets from 0: position 30 is byte 29.
  return common::GetField(block, position - 1, text.size()) == text;
}

}  // namespace

QwkBlock ReplyPacketHeader(std::string_view hostId) {
  QwkBlock block;
  common::PutField(block, 0, kQwkBlockSize, hostId);
  return block;
}

QwkPacketKind PacketKindOf(std::span<const uint8_t, kQwkBlockSize> block1) {
  if (TextAt(block1, 1, "Produced")) {
    // Tested before "Kmail", so a block holding both texts is kRoseMail.
    if (TextAt(block1, 30, "RoseMail")) return QwkPacketKind::kRoseMail;
    if (TextAt(block1, 13, "Kmail")) return QwkPacketKind::kProducedKmail;
    return QwkPacketKind::kProduced;
  }
  if (TextAt(block1, 1, "MarkMail")) return QwkPacketKind::kMarkMail;
  if (TextAt(block1, 1, "Kmail")) return QwkPacketKind::kKmail;
  return QwkPacketKind::kUnknown;
}

bool IsKnownPacket(std::span<const uint8_t, kQwkBlockSize> block1,
                   const std::function<bool()>& netflagsPresent) {
  switch (PacketKindOf(block1)) {
    case QwkPacketKind::kUnknown:
      return false;
    case QwkPacketKind::kProduced:
      return netflagsPresent();
    default:
      return true;
  }
}

}  // namespace velt
