/*
 * Splits the bytes of a message base into its header record and its messages. The walk steps from
 * one message header to the next by the record count each holds; a count it cannot follow ends it,
 * and the messages found so far are kept. The string_view form passes the same bytes to the span
 * form.
 */
#include "processor/stores/base_walk.h"

#include <algorithm>

#include "common/numbers.h"

namespace velt {

namespace {

std::span<const uint8_t, kBaseRecordSize> RecordAt(
    std::span<const uint8_t> base, int64_t record) {
  // Records count from 1, so record 2 starts at byte 128. The caller keeps the record within the
  // base.
  return std::span<const uint8_t, kBaseRecordSize>(
      base.data() + static_cast<size_t>(record - 1) * kBaseRecordSize,
      kBaseRecordSize);
}

}  // namespace

int64_t BaseMessage::Number() const {
  return common::RoundHalfEven(header.MsgNumber);
}

BaseWalk WalkMessageBase(std::span<const uint8_t> base) {
  BaseWalk walk;
  walk.records = static_cast<int64_t>(base.size() / kBaseRecordSize);
  walk.tornBytes = base.size() % kBaseRecordSize;
  if (walk.records < 1) return walk;
  walk.header = DecodeMessageBaseHeader(RecordAt(base, 1));

  int64_t record = 2;
  while (record <= walk.records) {
    BaseMessage m;
    m.record = record;
    m.header = DecodeMessageHeader(RecordAt(base, record));
    // A count of 0 puts LastRecord() one before this header, so the walk would come back to the
    // same record forever.
    if (m.header.RecordCount == 0) {
      walk.stop = BaseWalkStop::kZeroCount;
      walk.stopRecord = record;
      return walk;
    }
    int64_t last = std::min(m.LastRecord(), walk.records);
    // The text starts where the header record ends: a header at record 2 with count 3 gives last =
    // 4 and bytes 256 to 512.
    size_t from = static_cast<size_t>(record) * kBaseRecordSize;
    size_t to = static_cast<size_t>(last) * kBaseRecordSize;
    m.text.assign(base.begin() + from, base.begin() + to);
    m.whole = m.LastRecord() <= walk.records;
    walk.messages.push_back(std::move(m));
    if (!walk.messages.back().whole) {
      walk.stop = BaseWalkStop::kPastTheEnd;
      walk.stopRecord = record;
      return walk;
    }
    record = walk.messages.back().LastRecord() + 1;
  }
  return walk;
}

BaseWalk WalkMessageBase(std::string_view base) {
  return WalkMessageBase(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(base.data()), base.size()));
}

}  // namespace velt
