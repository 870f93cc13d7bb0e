#include "processor/stores/message_base_writer.h"

#include <vector>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/console/error_trap.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"
#include "processor/stores/base_header_io.h"
#include "processor/stores/base_lock.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/mbf_field.h"
#include "processor/stores/message_header.h"

namespace velt {

namespace {

// Record and message numbers above this no longer survive MBF single
// precision exactly: the index could not point at the new message, and its
// number would read back as an older one.
constexpr int64_t kLastExactRecord = int64_t{1} << 24;
constexpr double kLastExactNumber = static_cast<double>(kLastExactRecord);

bool Blank(const std::string& text) {
  return text.empty() || static_cast<unsigned char>(text[0]) < '!';
}

char FirstOr(const std::string& text, char fallback) {
  return text.empty() ? fallback : text[0];
}

// A read message becomes unread on this board.
char StoredStatus(const std::string& status) {
  char c = FirstOr(status, ' ');
  if (c == '-') return ' ';
  if (c == '+') return '*';
  return c;
}

}  // namespace

MessageBaseWriter::MessageBaseWriter(Run& run) : run_(run) {}

MessageBaseWriter::~MessageBaseWriter() = default;

void MessageBaseWriter::Close() {
  base_.reset();
  index_.reset();
  path_.clear();
}

bool MessageBaseWriter::Open(const std::string& path) {
  for (const std::string& name : {path, path + ".ndx"}) {
    if (!FileExists(run_, name)) {
      ShowAndLog(run_, "MessageBase Missing: " + name, kYellow);
      return false;
    }
  }
  base_ = SharedFile::Open(run_, path, platform::Access::kReadWrite, false);
  index_ = SharedFile::Open(run_, path + ".ndx", platform::Access::kReadWrite,
                            false);
  if (!base_ || !index_) {
    Close();
    ShowAndLog(run_, "MessageBase Missing: " + path, kYellow);
    return false;
  }
  path_ = path;
  return true;
}

void MessageBaseWriter::ShowAlarm(const std::string& text) {
  int old = run_.console.foreground();
  run_.console.Column(2);
  run_.console.Color(kLightRed + kBlink);
  run_.console.Print(text);
  run_.console.Color(old);
}

double MessageBaseWriter::Append(MessageToStore& m) {
  // Control characters would break the board's subject display.
  for (char& c : m.subject)
    if (static_cast<unsigned char>(c) < ' ') c = '.';
  if (m.blocks.size() > kMaxTextBlocks) {
    HandleFailure(run_, platform::Status::Fail(platform::kInvalidArgument), 0);
    FatalExit(run_, platform::kInvalidArgument);
  }

  // The open-base cache.
  std::string path = common::Trim(m.basePath);
  if (!base_ || path != path_) {
    Close();
    if (!Open(path)) return -1;
  }

  // Lock (SLOW) or just read the header (FAST).
  bool locking = m.lockMode < kFastMode;
  MessageBaseHeader header;
  bool whole = locking ? TakeBaseLock(run_, *base_, path, &header)
                       : ReadBaseHeader(*base_, &header);
  if (!whole) {
    ShowAndLog(run_, "MessageBase Missing: " + path, kYellow);
    Close();
    return -1;
  }

  // The new message goes to the end of the file. A torn last record is
  // kept: the message starts after it, never over it.
  uint64_t baseLength = base_->Length();
  int64_t next = static_cast<int64_t>((baseLength + kBaseRecordSize - 1) /
                                      kBaseRecordSize) +
                 1;

  // Message numbers are whole; a damaged header may hold a fraction, which
  // would give the new message a number that reads back as another.
  double highest =
      static_cast<double>(common::RoundHalfEven(header.HighestMsg));
  double lowest = static_cast<double>(common::RoundHalfEven(header.LowestMsg));

  // Full when the index has no entry left for the next number.
  double entries = static_cast<double>(index_->Length() / kIndexEntrySize);
  double number = highest + 1;
  if (number >= lowest + entries || number > kLastExactNumber ||
      next + static_cast<int64_t>(m.blocks.size()) > kLastExactRecord) {
    // The lock field stays "LOCKED" so that every node stops writing here
    // until the sysop has made room.
    AppendErrorLog(run_, "MessageBase MAX: " + path + " (LOCKING it)");
    ShowAlarm("MessageBase cannot take any more messages!");
    Close();
    return -1;
  }

  // The index entry; a header whose numbers point outside the index is
  // damaged, and writing there would corrupt the file. So is one with a
  // negative number: the new message could even be numbered -1, which
  // reads as a refusal.
  int64_t slot = common::RoundHalfEven(highest - lowest + 2);
  if (slot < 1 || slot > static_cast<int64_t>(entries) || highest < 0 ||
      lowest < 0) {
    if (locking) ReleaseBaseLock(run_, *base_, *index_);
    ShowAndLog(run_, "MessageBase Damaged: " + path, kYellow);
    Close();
    return -1;
  }

  // Header record and text blocks, written as one piece.
  platform::DateTime now = run_.host.clock.Now();
  if (Blank(m.date)) m.date = platform::ShortDateText(now);
  if (Blank(m.time)) m.time = platform::TimeText(now);
  MessageHeader mh;
  mh.Status = StoredStatus(m.status);
  mh.MsgNumber = number;
  mh.RefNumber = 0;
  mh.RecordCount = static_cast<uint8_t>(m.blocks.size() + 1);
  mh.Date = m.date;
  mh.Time = m.time;
  mh.ToField = common::Upper(m.addressee);
  mh.FromField = common::Upper(m.sender);
  mh.Subject = m.subject;
  mh.Password = m.password;
  mh.EchoFlag = FirstOr(m.echoFlag, ' ');
  mh.OriginMarker = FirstOr(m.originMarker, ' ');

  std::vector<uint8_t> records((m.blocks.size() + 1) * kBaseRecordSize);
  std::span<uint8_t> all(records);
  if (!EncodeMessageHeader(mh, all.first<kBaseRecordSize>()))
    TrapOverflow(run_);
  for (size_t i = 0; i < m.blocks.size(); ++i)
    common::PutField(all, (i + 1) * kBaseRecordSize, kBaseRecordSize,
                     m.blocks[i]);
  base_->WriteAt(static_cast<uint64_t>(next - 1) * kBaseRecordSize,
                 std::span<const uint8_t>(records));

  // The index entry points at the header record.
  std::array<uint8_t, kIndexEntrySize> entry{};
  if (!EncodeIndexEntry(IndexEntry{static_cast<double>(next)}, entry))
    TrapOverflow(run_);
  index_->WriteAt(static_cast<uint64_t>(slot - 1) * kIndexEntrySize,
                  std::span<const uint8_t>(entry));

  // The new highest number and active count; the lowest stays.
  UpdateBaseHeader(run_, *base_, [number](MessageBaseHeader& h) {
    h.HighestMsg = number;
    h.ActiveMsgs = h.ActiveMsgs + 1;
  });

  // Free the base for the other nodes.
  if (locking) ReleaseBaseLock(run_, *base_, *index_);
  return number;
}

double AppendMessage(Run& run, MessageToStore& msg) {
  if (!run.baseWriter)
    run.baseWriter = std::make_shared<MessageBaseWriter>(run);
  return run.baseWriter->Append(msg);
}

void CloseMessageBase(Run& run) {
  if (run.baseWriter) run.baseWriter->Close();
}

}  // namespace velt
