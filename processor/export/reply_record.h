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
#include "processor/text/plain_message.h"
#include "processor/text/tag_lines.h"
#include "processor/text/text_flags.h"

namespace velt {

// The reply header of a conference's messages, kept as its encoded block
// from message to message: what every reply carries (the host conference
// as text in the number field and in the conference bytes, a blank
// password, reference "0", active, and the net tag flag "*") is written
// once, and each message patches the rest into it.
class ReplyHeader {
 public:
  explicit ReplyHeader(uint16_t hostConference = 0);

  // The status and names as chosen and the local message's date, time and
  // subject. The block count is left to SetBlockCount, once the text is
  // converted (until then it is the last message's).
  void Fill(const MessageHeader& local, const ExportChoice& c) {
    PutQwkMessageFields(block_, c.status, local.Date, local.Time, c.to, c.from,
                        local.Subject);
  }
  void SetBlockCount(int64_t blocks) { PutQwkBlockCount(block_, blocks); }

  const QwkBlock& Block() const { return block_; }

 private:
  QwkBlock block_{};
};

// How a message's text is converted for the host.
struct ReplyText {
  bool ansiAllowed = false;  // the conference's CF_ANSI
  TagOptions tags;           // with this board's tag line
};

// The split, tag-line and pack steps one by one (ConvertReplyText below),
// for the messages the plain way does not take.
int ConvertReplyTextStepByStep(std::string_view raw, char tagMark,
                               const ReplyText& how, TagCounters& counters,
                               MessageLines& lines,
                               std::span<std::string> blocks, TextFlags& flags);
// Runs the split, tag-line and pack steps on the raw text of a message
// whose tag mark (from its origin byte) is `tagMark`, using `lines` as the
// line table where the message needs one (most do not: the table is then
// left as it was), and fills blocks[0..] with the text blocks. Returns
// their number; `flags` gets the flags the steps raised, in order.
// Inline: it runs for every message, and mostly only calls the plain way.
inline int ConvertReplyText(std::string_view raw, char tagMark,
                            const ReplyText& how, TagCounters& counters,
                            MessageLines& lines, std::span<std::string> blocks,
                            TextFlags& flags) {
  // Into the caller's flags, which keep their room from message to message.
  // The two steps raise no flag alike, so none of the tag-line step's is
  // taken for a repeat of the split's last.
  flags.clear();
  // Most messages go straight from their records into the blocks.
  if (int n = PackPlainMessage(raw, how.ansiAllowed, tagMark, how.tags,
                               counters, blocks, flags);
      n > 0)
    return n;
  return ConvertReplyTextStepByStep(raw, tagMark, how, counters, lines, blocks,
                                    flags);
}

}  // namespace velt
