/*
 * Encodes the header fields shared by a conference's replies once, and converts raw message text
 * to text blocks by way of the caller's line table.
 */
#include "processor/export/reply_record.h"

#include <string_view>

#include "common/fields.h"
#include "processor/text/pack_lines.h"
#include "processor/text/split_text.h"

namespace velt {

ReplyHeader::ReplyHeader(uint16_t hostConference) {
  QwkHeader fresh;  // reference "0", active, reserved 0 bytes, net tag "*"
  fresh.SetReplyConference(hostConference);
  fresh.Password.assign(12, ' ');
  EncodeQwkHeader(fresh, block_);
}

int ConvertReplyTextStepByStep(std::string_view raw, char tagMark,
                               const ReplyText& how, TagCounters& counters,
                               MessageLines& lines,
                               std::span<std::string> blocks,
                               TextFlags& flags) {
  // The order matters: the tag-line step works on the lines the split put in the table, and
  // packing comes last.
  SplitText(raw, how.ansiAllowed, lines, flags);
  ProcessTagLines(lines, tagMark, how.tags, counters, flags);
  return PackLines(lines, blocks);
}

}  // namespace velt
