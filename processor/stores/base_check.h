// Whether a message base and its .ndx index are whole, decided over their
// bytes alone: every index entry points at the header of its own message,
// the header record's highest, lowest and active counts agree with the
// messages, every record count stays inside the file, every active message
// is reached by an index entry, and no writer left the lock field set.
//
//   BaseCheck check = CheckMessageBase(baseBytes, indexBytes);
//   if (!check.clean()) std::cout << check.Text();
//
// A message that is no longer active and that no index entry reaches is
// not a finding: that is how the board leaves a killed message.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processor/stores/base_walk.h"

namespace velt {

enum class BaseFindingKind {
  kNoHeaderRecord,     // the base is shorter than one record
  kTornRecord,         // its length is not a whole number of records
  kLocked,             // the lock field reads "LOCKED"
  kZeroRecordCount,    // a message header counts 0 records
  kRunsPastTheEnd,     // a message's record count runs past the end
  kTornIndex,          // the index length is not a whole number of entries
  kIndexPastTheEnd,    // an index entry points past the end of the base
  kIndexAtTextBlock,   // an index entry points at a message's text block
  kIndexNotAHeader,    // an index entry points where the walk found no
                       // message (past a header with a bad count)
  kIndexWrongMessage,  // an index entry points at another message's header
  kHighestDisagrees,   // highest number is not the highest message's
  kLowestDisagrees,    // a message lies below the lowest number
  kActiveDisagrees,    // active count is not the number of active messages
  kUnindexedMessage,   // an active message that no index entry reaches
  kUnindexedTail,      // active messages after the last indexed one
};

struct BaseFinding {
  BaseFindingKind kind;
  std::string text;  // one sentence for the sysop, records counted from 1
};

struct BaseCheck {
  std::vector<BaseFinding> findings;

  bool clean() const { return findings.empty(); }
  bool Has(BaseFindingKind kind) const;
  // Every finding's text, one a line ("" when clean).
  std::string Text() const;
};

BaseCheck CheckMessageBase(std::span<const uint8_t> base,
                           std::span<const uint8_t> index);
BaseCheck CheckMessageBase(std::string_view base, std::string_view index);

// The check of a base already walked (the listing walks once for both).
BaseCheck CheckMessageBase(const BaseWalk& walk,
                           std::span<const uint8_t> index);

}  // namespace velt
