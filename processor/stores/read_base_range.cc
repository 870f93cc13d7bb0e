/*
 * Reads the header record of a message base and turns its highest and lowest message numbers into
 * whole numbers. ReadBaseRange is a pick from ReadBaseRanges, so each call opens the base again; a
 * caller that needs both ends takes the pair. A failed step leaves both numbers at -2.
 */
#include "processor/stores/read_base_range.h"

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_number.h"

namespace velt {

BaseRange ReadBaseRanges(Core& core, const std::string& path) {
  std::string name = common::Trim(path);
  // Set before the file is touched and cleared last, because the text becomes part of the log line
  // ShowAndLog writes.
  core.trap.activityText = "Messagebase " + name + " - verify it exists!";
  double highest = -2, lowest = -2;
  if (FileExists(core, name)) {
    auto base = SharedFile::Open(core, name, platform::Access::kRead, false);
    BaseRecordBytes rec{};
    if (base && base->ReadRecord(1, rec) == rec.size()) {
      MessageBaseHeader h = DecodeMessageBaseHeader(rec);
      highest = h.HighestMsg;
      lowest = h.LowestMsg;
    }
  }
  if (highest == -2) ShowAndLog(core, "MessageBase Missing: " + name, kYellow);
  core.trap.activityText.clear();
  return {WholeMessageNumber(highest), WholeMessageNumber(lowest)};
}

int32_t ReadBaseRange(Core& core, const std::string& path, BaseRangeEnd which) {
  BaseRange r = ReadBaseRanges(core, path);
  return which == BaseRangeEnd::kHighest ? r.highest : r.lowest;
}

}  // namespace velt
