#include "processor/export/reply_record.h"

#include <string_view>

#include "common/fields.h"
#include "processor/text/pack_lines.h"
#include "processor/text/plain_message.h"
#include "processor/text/split_text.h"

namespace velt {

ReplyHeader::ReplyHeader(uint16_t hostConference) {
  QwkHeader fresh;  // reference "0", active, reserved 0 bytes, net tag "*"
  fresh.SetReplyConference(hostConference);
  fresh.Password.assign(12, ' ');
  EncodeQwkHeader(fresh, block_);
}

int ConvertReplyText(std::string_view raw, char tagMark, const ReplyText& how,
                     TagCounters& counters, MessageLines& lines,
                     std::span<std::string> blocks, TextFlags& flags) {
  // Into the caller's flags, which keep their room from message to message.
  // The two steps raise no flag alike, so none of the tag-line step's is
  // taken for a repeat of the split's last.
  flags.clear();
  // Most messages go straight from their records into the blocks.
  if (int n = PackPlainMessage(raw, how.ansiAllowed, tagMark, how.tags,
                               counters, blocks, flags);
      n > 0)
    return n;
  SplitText(raw, how.ansiAllowed, lines, flags);
  ProcessTagLines(lines, tagMark, how.tags, counters, flags);
  return PackLines(lines, blocks);
}

}  // namespace velt
