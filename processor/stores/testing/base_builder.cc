/*
 * Builds a message base and its index in memory and writes them as two files. Add encodes a header
 * record, appends it with its text and notes the record number in the index map. The header record
 * of the base is not kept in records_ but made from the current numbers when BaseBytes is called,
 * so later overrides still count.
 */
#include "processor/stores/testing/base_builder.h"

#include <span>

#include "common/fields.h"
#include "platform/fakes/temp_dir.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_header.h"
#include "processor/stores/testing/base_files.h"

namespace velt::testing {

namespace {

std::string TextOf(const BuiltMessage& m) {
  std::string text;
  for (const std::string& line : m.lines) text += line + "\xE3";
  // Rounded up to whole records: the default line gives 13 bytes and so one record, while no lines
  // give none.
  size_t records = (text.size() + kBaseRecordSize - 1) / kBaseRecordSize;
  text.resize(records * kBaseRecordSize, ' ');
  return text;
}

}  // namespace

std::string MessageHeaderBytes(const BuiltMessage& m, int recordCount) {
  MessageHeader h;
  h.Status = m.status;
  h.MsgNumber = m.number;
  h.RecordCount = static_cast<uint8_t>(recordCount);
  h.Date = m.date;
  h.Time = m.time;
  h.ToField = m.to;
  h.FromField = m.from;
  h.Subject = m.subject;
  h.Password = m.password;
  h.ActiveFlag = m.active;
  h.EchoFlag = m.echo;
  h.OriginMarker = static_cast<char>(m.origin);
  BaseRecordBytes rec{};
  EncodeMessageHeader(h, rec);
  return std::string(rec.begin(), rec.end());
}

// Highest starts one below lowest, which describes a base without messages: lowest 1 gives highest
// 0.
BaseBuilder::BaseBuilder(double lowest, int entries)
    : lowest_(lowest), highest_(lowest - 1), entries_(entries) {}

int64_t BaseBuilder::Records() const {
  // The 1 is the base's header record, which records_ leaves out. The division rounds down, so a
  // cut-off record at the end is not counted.
  return 1 + static_cast<int64_t>(records_.size() / kBaseRecordSize);
}

int64_t BaseBuilder::Add(const BuiltMessage& m) {
  int64_t at = Records() + 1;
  std::string text = TextOf(m);
  // A given count changes only what the header claims; the text is still appended in full.
  int count = m.recordCount >= 0
                  ? m.recordCount
                  : 1 + static_cast<int>(text.size() / kBaseRecordSize);
  records_ += MessageHeaderBytes(m, count) + text;
  SetIndex(m.number, static_cast<double>(at));
  highest_ = m.number;
  ++active_;
  return at;
}

// Does nothing when the base already reaches that far.
void BaseBuilder::PadTo(int64_t record) {
  while (Records() + 1 < record) records_ += std::string(kBaseRecordSize, ' ');
}

void BaseBuilder::AppendRaw(const std::string& bytes) { records_ += bytes; }

void BaseBuilder::SetIndex(double number, double record) {
  // Entries count from 1 at the lowest number: with lowest 5, message 7 has entry 3.
  index_[static_cast<int64_t>(number - lowest_) + 1] = record;
}

std::string BaseBuilder::BaseBytes() const {
  return BaseHeaderBytes(highest_, lowest_, active_) + records_;
}

std::string BaseBuilder::IndexBytes() const {
  std::string index;
  // Entries never set are written as four zero bytes, and those set outside 1 to entries_ are left
  // out.
  for (int k = 1; k <= entries_; ++k) {
    auto it = index_.find(k);
    index += it == index_.end() ? std::string(4, '\0') : Mbf(it->second);
  }
  return index;
}

void BaseBuilder::Write(const std::string& dir, const std::string& name) const {
  platform::testing::WriteFileMakingDirs(dir + name, BaseBytes());
  platform::testing::WriteFileMakingDirs(dir + name + ".ndx", IndexBytes());
}

}  // namespace velt::testing
