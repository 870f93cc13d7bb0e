#include "processor/export/export_scan.h"

#include <array>
#include <cmath>

#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/identity.h"
#include "processor/export/export_choice.h"
#include "processor/export/export_display.h"
#include "processor/export/netnews_copy.h"
#include "processor/export/reply_record.h"
#include "processor/export/work_message_file.h"
#include "processor/pointers/backup.h"
#include "processor/pointers/conference_totals.h"
#include "processor/routing/configuration.h"
#include "processor/routing/routing_marks.h"
#include "processor/routing/tcan_log.h"
#include "processor/routing/text_trash_tests.h"
#include "processor/session/message_tick.h"
#include "processor/session/session.h"
#include "processor/stores/message_base_reader.h"
#include "processor/stores/message_header.h"
#include "processor/stores/message_number.h"
#include "processor/text/flag_display.h"
#include "processor/text/tag_lines.h"

namespace velt {

namespace {

// A base of fewer records holds no message: the header record and at least
// one message of a header and a text block.
constexpr int64_t kFewestBlocks = 3;

// Room for a converted text: the split and tag-line steps never make more
// lines than fit in 150 blocks.
constexpr size_t kTextBlockRoom = 150;

bool DateMarked(const MessageHeader& h) {
  return h.Date.size() > 2 && h.Date[2] == '-';
}

// A record counts as a message header when its date or its time has its
// separator in place and it gives the message at least one record.
bool CountsAsHeader(const MessageHeader& h) {
  return (DateMarked(h) || (h.Time.size() > 2 && h.Time[2] == ':')) &&
         h.RecordCount >= 1;
}

// A record number from an index entry, held to a range where the scan's
// arithmetic cannot overflow; anything past the base ends the scan anyway.
int64_t RecordNumber(double value) {
  if (!(value >= 0)) return 0;
  if (value > 1e15) return int64_t{1} << 50;
  return static_cast<int64_t>(std::nearbyint(value));
}

int16_t ConfFlags(const Session& s, int conf) {
  const std::vector<int16_t>& flags = s.config.maps.confFlags;
  return conf < static_cast<int>(flags.size())
             ? flags[static_cast<size_t>(conf)]
             : int16_t{0};
}

class ConferenceScan {
 public:
  ConferenceScan(Session& s, const ExportScanRequest& request)
      : s_(s),
        core_(s.core),
        request_(request),
        confName_(request.entry.Name()),
        base_(s.core, request.basePath),
        work_(s.core, request.workMessageFile),
        rules_(s.config.settings, s.config.names, ConfFlags(s, request.conf)) {
    const Settings& settings = s.config.settings;
    const ConferenceMaps& maps = s.config.maps;
    const int16_t confFlags = ConfFlags(s, request.conf);
    hostConf_ = static_cast<uint16_t>(
        maps.Networked(request.conf)
            ? maps.confMap[static_cast<size_t>(request.conf)]
            : 0);
    reply_ = ReplyHeader(hostConf_);
    netNews_ = TestsForNetNewsCopy(s, request.conf);
    text_.ansiAllowed = (confFlags & CF_ANSI) != 0;
    text_.tags.tagLine = OwnTagLine(settings, maps, request.conf);
    text_.tags.versionBracket = kVtagBracket;
    text_.tags.forceTag = settings.forceTag == 1;
    text_.tags.noTag = settings.noTag == 1;
    text_.tags.fixZkTags = settings.fixZkTags == 1;
    text_.tags.scrambleKey = settings.zkKey;
  }

  ExportScanResult Run();

 private:
  bool FindFirstBlock();
  // The index leads nowhere: said in the error log, and the base read
  // from its first message.
  void StartAtFirstMessage() {
    AppendErrorLog(core_, "ZERO Message Messagebase! - " + confName_);
    block_ = 2;
  }
  void Scan();
  // Handles the message whose header is at block `b`; false when the scan
  // is to stop after it (ESC).
  bool Export(const MessageHeader& h, int64_t b, int32_t number);
  void Send(const MessageHeader& h, const ExportChoice& c, int64_t b);
  void EndConference();

  Session& s_;
  Core& core_;
  const ExportScanRequest& request_;
  const std::string confName_;
  MessageBaseReader base_;
  WorkMessageFile work_;
  const ExportRules rules_;
  uint16_t hostConf_ = 0;
  bool netNews_ = false;  // its messages are tested for a NETNEWS copy
  ReplyText text_;

  int32_t pointer_ = 0;  // P: the conference's pointer
  double first_ = 0;     // S: the first message number wanted
  double highest_ = 0;   // H
  int64_t block_ = 1;    // B: the block being read
  ExportScanResult result_;
  TagCounters tagCounters_;
  MessageLines lines_;
  std::array<std::string, kTextBlockRoom> blocks_;
  // Kept from message to message, so that their texts keep their room.
  // Only the fields a reader looks at are decoded into it (DecodeReadFields).
  MessageHeader header_;
  ExportChoice choice_;
  ReplyHeader reply_;
  std::string line_;
  TextFlags flags_;
};

ExportScanResult ConferenceScan::Run() {
  if (work_.Empty()) {
    // A new reply packet: its block 1, and the pointers as they were
    // before it, for the sysop who has to send it again.
    work_.WritePacketHeader(s_.hostId);
    StartAreaLine(core_);
    BackupPointerFile(core_, s_.files);
    EndMessageLine(core_);
  }
  std::string& activity = core_.trap.activityText;
  activity = "Init Export";
  pointer_ = request_.lastMessage;
  first_ = request_.firstMessage;
  result_.lastMessage = pointer_;
  if (base_.Blocks() < kFewestBlocks) {
    ShowZeroBase(core_);
  } else if (FindFirstBlock()) {
    activity.clear();
    Scan();
  }
  activity.clear();
  EndConference();
  result_.originCount = tagCounters_.origin;
  return result_;
}

// Finds the header block of the first message after the pointer through
// the index; false when there is nothing to export.
bool ConferenceScan::FindFirstBlock() {
  const MessageBaseHeader& header = base_.Header();
  highest_ = static_cast<double>(WholeMessageNumber(header.HighestMsg));
  double lowest = static_cast<double>(WholeMessageNumber(header.LowestMsg));
  result_.lastMessage = static_cast<int32_t>(highest_);
  // A pointer at or past the newest message, or below the oldest: nothing
  // is sent and the pointer goes to the newest.
  if (first_ > highest_ || first_ < lowest) {
    first_ = highest_;
    pointer_ = static_cast<int32_t>(highest_);
  }
  if (pointer_ >= highest_) return false;

  double q = 0;
  while (block_ < 2 && first_ + q <= highest_) {
    double k = q - lowest + first_ + 1;
    if (k < 1 || k > static_cast<double>(base_.IndexEntries())) {
      StartAtFirstMessage();
      break;
    }
    block_ = RecordNumber(base_.Entry(static_cast<int64_t>(k)).HeaderRecord);
    q += 1;
    ShowSearching(core_, true);
  }
  ShowSearching(core_, false);
  if (q > 0) q -= 1;
  if (first_ + q > highest_) return false;
  if (block_ >= base_.Blocks()) {
    // An entry pointing past the base's records is damaged: the base is
    // read from its first message instead, so that nothing is lost.
    StartAtFirstMessage();
  }
  return true;
}

void ConferenceScan::Scan() {
  const int64_t blocks = base_.Blocks();
  while (block_ < blocks && block_ > 1) {
    MessageHeader& h = header_;
    DecodeReadFields(base_.Record(block_), h);
    if (!CountsAsHeader(h)) {
      // Not where a message begins: step forward to a record that looks
      // like one.
      while (h.ActiveFlag != kActiveMessage && block_ < blocks &&
             !DateMarked(h))
        DecodeReadFields(base_.Record(++block_), h);
      if (!CountsAsHeader(h)) {
        // Still no header (text that looks active, or a record count of
        // 0, which would hold the scan where it is): none is taken from
        // it, and the search goes on after it.
        ++block_;
        continue;
      }
    }
    int64_t count = h.RecordCount;
    int32_t number = WholeMessageNumber(h.MsgNumber);
    if (block_ + count - 1 > blocks) {
      // The message's records are not all in the base. One the header
      // does not count yet is still being written by another node and goes
      // in a later run; one it counts is damaged and is passed over.
      if (number <= highest_) {
        AppendErrorLog(core_, "MessageBase Damaged: " + request_.basePath);
        result_.lastMessage = number;
      }
      return;
    }
    // Messages up to the pointer have been handled (only met when the
    // index did not lead past them).
    if (number >= first_) {
      result_.lastMessage = number;
      if (!Export(h, block_, number)) return;
    }
    block_ += count;
  }
}

bool ConferenceScan::Export(const MessageHeader& h, int64_t b, int32_t number) {
  RunCounters& counters = s_.counters;
  ExportChoice& c = choice_;
  ChooseForExport(h, rules_, c);
  if (c.nonEcho) ++counters.nonEchoCount;
  if (c.fromHost) ++counters.hostSkippedCount;
  if (c.fate == ExportFate::kDead || c.fate == ExportFate::kHeldBack) {
    ShowPassedOver(core_, confName_, number,
                   c.fate == ExportFate::kDead ? "dead" : "skip");
    return true;
  }
  if (c.toHostSysop) ++counters.sysopCount;

  std::string& line = line_;
  MessageLineText(line, confName_, number, c.status, h.Date, c.to, c.from,
                  h.Subject);
  ShowMessageLine(core_, line);
  if (s_.logs.allMessageLog) s_.logs.allMessageLog->Append(line + "\r\n");
  if (c.toHostSysop) ShowHostSysopMark(core_);

  if (c.fate == ExportFate::kTrashCanned) {
    ShowRoutingMark(core_.console, RoutingMark::kTrashCanned);
    AppendTcanLog(core_,
                  ExportTcanEntry(c.to, c.from, h.Subject, confName_, number));
    EndMessageLine(core_);
    return true;
  }
  Send(h, c, b);
  EndMessageLine(core_);
  bool goOn = MessageTick(s_) == Tick::kGoOn;
  core_.console.Colors(kLightGrey, kBlue);
  if (!goOn) result_.stopped = true;
  return goOn;
}

void ConferenceScan::Send(const MessageHeader& h, const ExportChoice& c,
                          int64_t b) {
  char tagMark = TagMarkFromByte(static_cast<uint8_t>(h.OriginMarker));
  if (tagMark == ' ') ++s_.counters.taggedCount;
  // The text as the reader holds it, used before the base is read again.
  std::string_view raw = base_.Records(b + 1, h.RecordCount - 1);
  tagCounters_.zkTagCount = s_.counters.zkTagCount;
  TextFlags& flags = flags_;
  int textBlocks = ConvertReplyText(raw, tagMark, text_, tagCounters_, lines_,
                                    blocks_, flags);
  s_.counters.zkTagCount = tagCounters_.zkTagCount;
  ShowTextFlags(core_.console, flags);
  if (c.toHostSysop) ShowHostSysopMark(core_);
  std::span<const std::string> text(blocks_.data(),
                                    static_cast<size_t>(textBlocks));
  reply_.Fill(h, c);
  if (netNews_) MakeNetNewsCopy(s_, request_.conf, reply_.Block(), text);
  reply_.SetBlockCount(textBlocks + 1);
  work_.AppendMessage(reply_.Block(), text);
}

void ConferenceScan::EndConference() {
  base_.Close();
  work_.Close();
  ShowConferenceEnd(core_, confName_, s_.counters.confMsgCount);
  const RunCounters& counters = s_.counters;
  CommitConferenceTotals(s_.files, request_.conf, pointer_,
                         counters.confImported, counters.confExported,
                         counters.confOriginated);
}

}  // namespace

ExportScanResult ExportScan(Session& session,
                            const ExportScanRequest& request) {
  ConferenceScan scan(session, request);
  return scan.Run();
}

}  // namespace velt
