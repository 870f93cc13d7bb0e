// The counters of one run, raised while messages are handled and printed
// by the status panel, the run summary and the logs. All start at 0.
#pragma once

#include <cstdint>

namespace velt {

struct RunCounters {
  int32_t runTotal = 0;          // messages exported or imported this run
  int32_t confMsgCount = 0;      // of those, in the current conference
  int32_t taggedCount = 0;       // messages that received a tag line
  int32_t sysopCount = 0;        // the export scan's sysop count
  int32_t nonEchoCount = 0;      // passed over: not marked as echo
  int32_t hostSkippedCount = 0;  // passed over: carrying our net tag
  int32_t zkTagCount = 0;        // tag lines repaired
  int32_t skippedCount = 0;      // set by the run summary
  // The current conference's counts for this run, reset by the drivers at
  // the start of each conference and added to its lifetime counts.
  int32_t confImported = 0;
  int32_t confExported = 0;
  int32_t confOriginated = 0;
};

}  // namespace velt
