#include "processor/stores/read_base_range.h"

#include <limits>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/stores/message_base_header.h"

namespace velt {

namespace {

int32_t WholeNumber(double value) {
  int64_t n = common::RoundHalfEven(value);
  if (n > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

}  // namespace

BaseRange ReadBaseRanges(Core& core, const std::string& path) {
  std::string name = common::Trim(path);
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
  return {WholeNumber(highest), WholeNumber(lowest)};
}

int32_t ReadBaseRange(Core& core, const std::string& path, BaseRangeEnd which) {
  BaseRange r = ReadBaseRanges(core, path);
  return which == BaseRangeEnd::kHighest ? r.highest : r.lowest;
}

}  // namespace velt
