// A message base walked record by record over its bytes: the header
// record, then each message as its header record and the text blocks its
// record count covers, from record 2 to the end of the file. Nothing here
// touches a file, so the walk serves the listing tool, the checker and any
// test that wants to see what a base holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processor/stores/message_base_header.h"
#include "processor/stores/message_header.h"

namespace velt {

struct BaseMessage {
  int64_t record = 0;  // its header record, counted from 1
  MessageHeader header;
  // The text blocks as stored, 128 bytes each (fewer when the message runs
  // past the end of the base: only the blocks that are there).
  std::string text;
  // False when the record count runs past the end of the base.
  bool whole = true;

  // The records the message covers: record .. LastRecord().
  int64_t LastRecord() const { return record + header.RecordCount - 1; }
  // Its number, rounded to a whole number.
  int64_t Number() const;
  bool Active() const { return header.ActiveFlag == kActiveMessage; }
};

// Why the walk stopped before the end of the base.
enum class BaseWalkStop {
  kEnd,         // it reached the end of the base
  kZeroCount,   // a header whose record count is 0
  kPastTheEnd,  // a message whose record count runs past the end
};

struct BaseWalk {
  // The header record; none when the base is shorter than one record.
  std::optional<MessageBaseHeader> header;
  // Whole 128-byte records in the base, the header record included.
  int64_t records = 0;
  // Bytes after the last whole record (a torn last record).
  size_t tornBytes = 0;
  // The messages in file order.
  std::vector<BaseMessage> messages;
  BaseWalkStop stop = BaseWalkStop::kEnd;
  // The record where the walk stopped (the header with the bad count);
  // 0 when it reached the end.
  int64_t stopRecord = 0;
};

BaseWalk WalkMessageBase(std::span<const uint8_t> base);
BaseWalk WalkMessageBase(std::string_view base);

}  // namespace velt
