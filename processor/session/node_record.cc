/*
 * Turns the 53 bytes of a node record into four fields and back, using the same offsets both ways.
 */
#include "processor/session/node_record.h"

#include "common/fields.h"

namespace velt {

NodeRecord DecodeNodeRecord(std::span<const uint8_t, kNodeRecordSize> rec) {
  NodeRecord r;
  r.State = static_cast<char>(rec[kNodeStateOffset]);
  r.Number = common::GetField(rec, kNodeNumberOffset, kNodeNumberWidth);
  r.UserName = common::GetField(rec, kNodeNameOffset, kNodeNameWidth);
  r.City = common::GetField(rec, kNodeCityOffset, kNodeCityWidth);
  return r;
}

NodeRecordBytes EncodeNodeRecord(const NodeRecord& record) {
  // The fields cover 1 + 3 + 25 + 24 = 53 bytes, so blank-filled texts leave none of these zeros
  // behind.
  NodeRecordBytes rec{};
  rec[kNodeStateOffset] = static_cast<uint8_t>(record.State);
  common::PutField(rec, kNodeNumberOffset, kNodeNumberWidth, record.Number);
  common::PutField(rec, kNodeNameOffset, kNodeNameWidth, record.UserName);
  common::PutField(rec, kNodeCityOffset, kNodeCityWidth, record.City);
  return rec;
}

}  // namespace velt
