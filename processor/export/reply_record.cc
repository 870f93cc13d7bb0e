#include "processor/export/reply_record.h"

#include <string_view>

#include "common/fields.h"
#include "processor/text/pack_lines.h"
#include "processor/text/split_text.h"

namespace velt {

void FillReplyHeader(const MessageHeader& local, const ExportChoice& c,
                     uint16_t hostConference, QwkHeader& h) {
  // What a reply carries besides: the reference "0", the active flag, the
  // reserved 0 bytes and the net tag flag "*", a fresh header's defaults.
  static const QwkHeader kFresh;
  static constexpr std::string_view kNoPassword = "            ";
  h.Status = c.status;
  h.SetReplyConference(hostConference);
  // The header is filled anew for every message: texts as long as the last
  // ones are copied over them.
  using common::AssignText;
  AssignText(h.Date, local.Date);
  AssignText(h.Time, local.Time);
  AssignText(h.ToField, c.to);
  AssignText(h.FromField, c.from);
  AssignText(h.Subject, local.Subject);
  AssignText(h.Password, kNoPassword);
  AssignText(h.RefNumber, kFresh.RefNumber);
  AssignText(h.BlockCount, kFresh.BlockCount);
  h.ActiveFlag = kFresh.ActiveFlag;
  h.Reserved125 = kFresh.Reserved125;
  h.Reserved126 = kFresh.Reserved126;
  h.NetTagFlag = kFresh.NetTagFlag;
}

int ConvertReplyText(std::string_view raw, char tagMark, const ReplyText& how,
                     TagCounters& counters, MessageLines& lines,
                     std::span<std::string> blocks, TextFlags& flags) {
  // Into the caller's flags, which keep their room from message to message.
  // The two steps raise no flag alike, so none of the tag-line step's is
  // taken for a repeat of the split's last.
  flags.clear();
  SplitText(raw, how.ansiAllowed, lines, flags);
  ProcessTagLines(lines, tagMark, how.tags, counters, flags);
  return PackLines(lines, blocks);
}

}  // namespace velt
