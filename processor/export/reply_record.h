// A local message as the reply record the host reads: its QWK header block
// and its text converted by the text steps with this board's tag line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "processor/export/export_choice.h"
#include "processor/stores/message_header.h"
#include "processor/stores/qwk_header.h"
#include "processor/text/message_lines.h"
#include "processor/text/tag_lines.h"
#include "processor/text/text_flags.h"

namespace velt {

// The reply header: the status and names as chosen, the host conference
// (as text in the number field and in the conference bytes), the local
// message's date, time and subject, a blank password, reference "0",
// active, and the net tag flag "*". The block count is left to the caller,
// who knows it once the text is converted. `into` is kept from message to
// message.
void FillReplyHeader(const MessageHeader& local, const ExportChoice& c,
                     uint16_t hostConference, QwkHeader& into);

// How a message's text is converted for the host.
struct ReplyText {
  bool ansiAllowed = false;  // the conference's CF_ANSI
  TagOptions tags;           // with this board's tag line
};

// Runs the split, tag-line and pack steps on the raw text of a message
// whose tag mark (from its origin byte) is `tagMark`, using `lines` as the
// line table, and fills blocks[0..] with the text blocks. Returns their
// number; `flags` gets the flags the steps raised, in order.
int ConvertReplyText(std::string_view raw, char tagMark, const ReplyText& how,
                     TagCounters& counters, MessageLines& lines,
                     std::span<std::string> blocks, TextFlags& flags);

}  // namespace velt
