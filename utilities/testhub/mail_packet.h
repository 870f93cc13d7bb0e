// The files of a mail packet the test hub makes from the messages of
// reply packets: MESSAGES.DAT behind a "Produced by" block 1, a
// NETFLAGS.DAT (so that velt takes the packet for one of a known kind)
// and a CONTROL.DAT naming the hub and the conferences.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "processor/stores/qwk_walk.h"

namespace utility {

// Block 1 of the hub's MESSAGES.DAT.
std::string HubBlock1(std::string_view hubId);

// MESSAGES.DAT: block 1, then every message with its header as the board
// wrote it except the number field, which numbers the messages of the
// packet from 1, and the block count, written anew; conference numbers
// and texts are kept as they are.
std::string MessagesDat(const std::vector<velt::QwkMessage>& messages,
                        std::string_view hubId);

// NETFLAGS.DAT: one byte per conference from 0 to the highest in the
// packet, 1 where the packet holds messages of it, 0 elsewhere.
std::string NetflagsDat(const std::vector<velt::QwkMessage>& messages);

// CONTROL.DAT in the usual layout (CR LF lines): the hub as the BBS, the
// date and time of `now`, the message count and the conferences of the
// packet by number.
std::string ControlDat(const std::vector<velt::QwkMessage>& messages,
                       std::string_view hubId, const platform::DateTime& now);

}  // namespace utility
