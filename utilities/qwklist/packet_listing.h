// The listing of a QWK message file: block 1 and what it makes of the
// packet's kind, then each message's header fields and its text.
#pragma once

#include <string>

#include "processor/stores/qwk_walk.h"

namespace utility {

struct PacketListingRequest {
  std::string packetName;       // as given on the command line
  std::string messageFileName;  // MESSAGES.DAT, HOSTID.MSG
  bool reply = false;           // a reply packet's message file
  bool netflags = false;        // a NETFLAGS.DAT beside it
  bool text = true;             // with the message texts
};

// The whole listing, lines ending in "\n", UTF-8; the notes on damage
// (a block count below 1, a message cut short, a partial block) last.
std::string ListPacket(const velt::QwkWalk& walk,
                       const PacketListingRequest& request);

// True when the walk met damage that the listing notes.
bool PacketDamaged(const velt::QwkWalk& walk);

}  // namespace utility
