// Block 1 of a QWK message file: the packet header. Export writes it into
// a new reply message file; import reads MESSAGES.DAT's only to decide
// whether the packet comes from a kind of software it knows.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "processor/stores/qwk_block.h"

namespace velt {

// Block 1 of a new reply message file: the host identifier, left-aligned,
// blank-filled to 128 bytes. Written only when the file is empty; a file
// being appended to keeps the block 1 it has.
QwkBlock ReplyPacketHeader(std::string_view hostId);

// What the producer text of a mail packet's block 1 says (positions from
// 1, case as written):
enum class QwkPacketKind {
  kUnknown,
  kRoseMail,       // "Produced" at 1, "RoseMail" at 30
  kProducedKmail,  // "Produced" at 1, "Kmail" at 13
  kProduced,       // "Produced" at 1 and neither of the above: known only
                   // when the work directory holds a NETFLAGS.DAT
  kMarkMail,       // "MarkMail" at 1
  kKmail,          // "Kmail" at 1
};

QwkPacketKind PacketKindOf(std::span<const uint8_t, kQwkBlockSize> block1);

// True for a packet of a known kind. `netflagsPresent` (the existence test
// of NETFLAGS.DAT in the work directory) is asked only for kProduced, so
// that the test's side effects happen only where the answer matters.
bool IsKnownPacket(std::span<const uint8_t, kQwkBlockSize> block1,
                   const std::function<bool()>& netflagsPresent);

}  // namespace velt
