#include "processor/stores/message_base_writer.h"

#include <array>
#include <cmath>
#include <vector>

#include "common/byte_words.h"
#include "common/fields.h"
#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/error_trap.h"
#include "processor/core/shared_file.h"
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

// RoundHalfEven of a header's number, which is whole already but in a
// damaged header: that one goes through the rounding.
int64_t Rounded(double v) {
  if (v >= 0 && v <= kLastExactNumber) {
    int64_t whole = static_cast<int64_t>(v);
    if (static_cast<double>(whole) == v) return whole;
  }
  return common::RoundHalfEven(v);
}

// A read message becomes unread on this board.
char StoredStatus(const std::string& status) {
  char c = FirstOr(status, ' ');
  if (c == '-') return ' ';
  if (c == '+') return '*';
  return c;
}

}  // namespace

MessageToStore NetworkMessage(std::string basePath, std::string sender,
                              std::string addressee, std::string subject,
                              std::span<const std::string> blocks,
                              int16_t lockMode) {
  MessageToStore m;
  AssignNetworkMessage(m, basePath, sender, addressee, subject, blocks,
                       lockMode);
  return m;
}

void AssignNetworkMessage(MessageToStore& m, std::string_view basePath,
                          std::string_view sender, std::string_view addressee,
                          std::string_view subject,
                          std::span<const std::string> blocks, int16_t lockMode,
                          std::string_view date, std::string_view time,
                          std::string_view password) {
  common::AssignText(m.subject, subject);
  common::AssignText(m.addressee, addressee);
  common::AssignText(m.sender, sender);
  m.blocks = blocks;
  common::AssignText(m.basePath, basePath);
  common::AssignText(m.date, date);
  common::AssignText(m.time, time);
  common::AssignText(m.status, " ");
  common::AssignText(m.echoFlag, "E");
  common::AssignText(m.originMarker, "@");
  common::AssignText(m.password, password);
  m.lockMode = lockMode;
}

MessageBaseWriter::MessageBaseWriter(Core& core)
    : core_(core),
      closeOnFatalExit_(
          core.trap.AddExitDuty(ExitStage::kOpenFiles, [this] { Close(); })) {}

MessageBaseWriter::~MessageBaseWriter() = default;

void MessageBaseWriter::Close() {
  base_.reset();
  index_.reset();
  path_.clear();
  left_ = {};
  written_.kept = false;
  repairAsked_ = false;
}

bool MessageBaseWriter::Open(std::string_view pathText) {
  std::string path(pathText);
  for (const std::string& name : {path, path + ".ndx"}) {
    if (!FileExists(core_, name)) {
      ShowAndLog(core_, "MessageBase Missing: " + name, kYellow);
      return false;
    }
  }
  base_ = SharedFile::Open(core_, path, platform::Access::kReadWrite, false);
  index_ = SharedFile::Open(core_, path + ".ndx", platform::Access::kReadWrite,
                            false);
  if (!base_ || !index_) {
    Close();
    ShowAndLog(core_, "MessageBase Missing: " + path, kYellow);
    return false;
  }
  path_ = std::move(path);
  indexLength_ = index_->Length();
  return true;
}

void MessageBaseWriter::ShowAlarm(const std::string& text) {
  core_.console.ShowAt(2, kLightRed + kBlink, text);
}

void MessageBaseWriter::CheckMessage(MessageToStore& m) {
  // Control characters would break the board's subject display.
  if (common::HasControlByte(m.subject))
    for (char& c : m.subject)
      if (static_cast<unsigned char>(c) < ' ') c = '.';
  if (m.blocks.size() > kMaxTextBlocks)
    core_.trap.Fail(platform::kInvalidArgument);
}

bool MessageBaseWriter::OpenBase(std::string_view path) {
  if (base_ && path == path_) return true;
  Close();
  return Open(path);
}

bool MessageBaseWriter::ReadOrLockHeader(bool locking, const std::string& path,
                                         MessageBaseHeader* header) {
  readAsWritten_ = false;
  bool whole = locking ? TakeBaseLock(core_, *base_, path, header)
                       : ReadHeaderFast(header);
  if (!whole) {
    ShowAndLog(core_, "MessageBase Missing: " + path, kYellow);
    Close();
    return false;
  }
  // What a run killed in the middle of an append left goes first.
  if (!repairAsked_) {
    repairs_.BeforeFirstAppend(core_, *base_, *index_, path, locking);
    repairAsked_ = true;
  }
  return true;
}

bool MessageBaseWriter::Place(const MessageBaseHeader& header,
                              const MessageToStore& m, bool locking,
                              const std::string& path, Placement* at) {
  // The new message goes to the end of the file. A torn last record is
  // kept: the message starts after it, never over it.
  uint64_t baseLength = BaseLength(header, locking);
  at->record = static_cast<int64_t>((baseLength + kBaseRecordSize - 1) /
                                    kBaseRecordSize) +
               1;

  // Message numbers are whole; a damaged header may hold a fraction, which
  // would give the new message a number that reads back as another.
  double highest = static_cast<double>(Rounded(header.HighestMsg));
  double lowest = static_cast<double>(Rounded(header.LowestMsg));

  // Full when the index has no entry left for the next number. Its length
  // is fixed when the board makes the base; FAST takes it as measured at
  // the open, SLOW measures it again while it holds the base.
  if (locking) indexLength_ = index_->Length();
  double entries = static_cast<double>(indexLength_ / kIndexEntrySize);
  at->number = highest + 1;
  if (at->number >= lowest + entries || at->number > kLastExactNumber ||
      at->record + static_cast<int64_t>(m.blocks.size()) > kLastExactRecord) {
    // The lock field stays "LOCKED" so that every node stops writing here
    // until the sysop has made room.
    AppendErrorLog(core_, "MessageBase MAX: " + path + " (LOCKING it)");
    ShowAlarm("MessageBase cannot take any more messages!");
    Close();
    return false;
  }

  // The index entry; a header whose numbers point outside the index is
  // damaged, and writing there would corrupt the file. So is one with a
  // negative number: the new message could even be numbered -1, which
  // reads as a refusal.
  at->slot = Rounded(highest - lowest + 2);
  if (at->slot < 1 || at->slot > static_cast<int64_t>(entries) || highest < 0 ||
      lowest < 0) {
    if (locking) ReleaseBaseLock(core_, *base_, *index_);
    ShowAndLog(core_, "MessageBase Damaged: " + path, kYellow);
    Close();
    return false;
  }
  return true;
}

uint64_t MessageBaseWriter::BaseLength(const MessageBaseHeader& header,
                                       bool locking) {
  // FAST, and the header as our last append wrote it: the end is where
  // that append left it (any other writer raises the highest number).
  if (!locking && left_.length != 0 && header.HighestMsg == left_.highest &&
      header.LowestMsg == left_.lowest && header.ActiveMsgs == left_.active)
    return left_.length;
  return base_->Length();
}

void MessageBaseWriter::WriteMessageRecords(MessageToStore& m,
                                            const Placement& at) {
  // Header record and text blocks, written as one piece.
  if (Blank(m.date) || Blank(m.time)) {
    platform::DateTime now = core_.host.clock.Now();
    if (Blank(m.date)) m.date = platform::ShortDateText(now);
    if (Blank(m.time)) m.time = platform::TimeText(now);
  }
  // Encoded from the message's own texts, with no copies of them on the
  // way; the records are kept from message to message for their room.
  NewMessageHeader mh;
  mh.Status = StoredStatus(m.status);
  mh.MsgNumber = at.number;
  mh.RecordCount = static_cast<uint8_t>(m.blocks.size() + 1);
  mh.Date = m.date;
  mh.Time = m.time;
  mh.ToField = m.addressee;
  mh.FromField = m.sender;
  mh.Subject = m.subject;
  mh.Password = m.password;
  mh.EchoFlag = FirstOr(m.echoFlag, ' ');
  mh.OriginMarker = FirstOr(m.originMarker, ' ');

  std::vector<uint8_t>& records = records_;
  records.resize((m.blocks.size() + 1) * kBaseRecordSize);
  std::span<uint8_t> all(records);
  if (!EncodeMessageHeader(mh, all.first<kBaseRecordSize>()))
    core_.trap.Fail(platform::kOverflow);
  for (size_t i = 0; i < m.blocks.size(); ++i)
    common::PutField<0, kBaseRecordSize>(all.subspan((i + 1) * kBaseRecordSize),
                                         m.blocks[i]);
  base_->WriteAt(static_cast<uint64_t>(at.record - 1) * kBaseRecordSize,
                 std::span<const uint8_t>(records));
}

void MessageBaseWriter::WriteIndexEntry(const Placement& at) {
  // The index entry points at the header record.
  std::array<uint8_t, kIndexEntrySize> entry{};
  if (!EncodeIndexEntry(IndexEntry{static_cast<double>(at.record)}, entry))
    core_.trap.Fail(platform::kOverflow);
  index_->WriteAt(static_cast<uint64_t>(at.slot - 1) * kIndexEntrySize,
                  std::span<const uint8_t>(entry));
}

void MessageBaseWriter::CountTheMessage(const Placement& at, bool careful,
                                        const MessageBaseHeader& header) {
  // The new highest number and active count; the lowest stays.
  double number = at.number;
  auto count = [number](MessageBaseHeader& h) {
    h.HighestMsg = number;
    h.ActiveMsgs = h.ActiveMsgs + 1;
  };
  if (careful) {
    UpdateBaseHeader(core_, *base_, count);
    return;
  }
  // FAST with nobody else met: the header is as read at the start of the
  // append, for only this program writes to the base. It is counted in the
  // header kept as written (which it is already when it read so).
  if (!readAsWritten_) written_.header = header;
  count(written_.header);
  WriteHeaderFast();
}

bool MessageBaseWriter::ReadHeaderFast(MessageBaseHeader* header) {
  BaseRecordBytes rec;
  if (base_->ReadRecord(1, rec) != rec.size()) return false;
  // Read as we wrote it: the append goes on from written_.header, which
  // is what decoding it would give.
  readAsWritten_ = written_.kept && rec == written_.bytes;
  if (!readAsWritten_) *header = DecodeMessageBaseHeader(rec);
  return true;
}

void MessageBaseWriter::WriteHeaderFast() {
  // Read as we wrote it: the other fields' bytes are what encoding them
  // again would give, so only the two numbers are put in.
  const MessageBaseHeader& header = written_.header;
  BaseRecordBytes& rec = written_.bytes;
  bool encoded = readAsWritten_ ? PutMbfField(rec, 0, header.HighestMsg) &&
                                      PutMbfField(rec, 8, header.ActiveMsgs)
                                : EncodeMessageBaseHeader(header, rec);
  written_.kept = false;
  if (!encoded) core_.trap.Fail(platform::kOverflow);
  base_->WriteRecord(1, rec);
  // Kept only while the numbers read back as they are: whole and within
  // MBF's exact range, as a message count is (so the cast is exact too).
  auto exact = [](double v) {
    return v >= 0 && v <= kLastExactNumber &&
           v == static_cast<double>(static_cast<int64_t>(v));
  };
  written_.kept = exact(header.HighestMsg) && exact(header.LowestMsg) &&
                  exact(header.ActiveMsgs);
}

double MessageBaseWriter::Append(MessageToStore& m) {
  // From the lock to the cleared lock field nothing may end the run on a
  // key: the message goes in whole, and ESC is seen after it.
  HeldKeys held(core_.trap);
  CheckMessage(m);
  std::string_view path = common::TrimView(m.basePath);
  if (!OpenBase(path)) return -1;
  // SLOW: other nodes may be writing, so the lock field is taken.
  bool locking = m.lockMode < kFastMode;
  core_.trap.lockRetried = 0;
  if (!ReadOrLockHeader(locking, path_, &read_)) return -1;
  const MessageBaseHeader& header = readAsWritten_ ? written_.header : read_;
  Placement at;
  if (!Place(header, m, locking, path_, &at)) return -1;
  WriteMessageRecords(m, at);
  WriteIndexEntry(at);
  // The header is read again, under a lock, unless FAST found no other
  // process in its way: a retried conflict means one is about after all.
  bool careful = locking || core_.trap.lockRetried != 0;
  // Taken before the count, which may change the header kept as written.
  double lowest = header.LowestMsg;
  double active = header.ActiveMsgs + 1;
  CountTheMessage(at, careful, header);
  left_ = {};
  if (!careful && core_.trap.lockRetried == 0) {
    int64_t end = at.record + static_cast<int64_t>(m.blocks.size());
    left_.length = static_cast<uint64_t>(end) * kBaseRecordSize;
    left_.highest = at.number;
    left_.lowest = lowest;
    left_.active = active;
  }
  // Free the base for the other nodes.
  if (locking) ReleaseBaseLock(core_, *base_, *index_);
  return at.number;
}

}  // namespace velt
