// Bringing a message base back to its last whole state before the first
// message of a run goes into it.
//
// An append writes the message's records at the end of the base, then its
// index entry, then the header's new highest number. A run killed between
// those writes (or a disk that filled up) leaves behind
//   - records after the last message that no index entry reaches,
//   - a message whose record count runs past the end, or a partial record,
//   - an index entry past the highest number, written before the header was
//     raised: the index and the base are separate files, so no order of
//     writes closes that window.
// The next append would go after such a tail, and every reader that walks
// the records from record 2 would then misread all that follows it. So the
// tail is cut back to the end of the last whole message that the header's
// highest number and the index reach, index entries past the highest number
// are cleared and a partial last index entry is cut.
//
// What is never cut: a message that is no longer active (the board leaves a
// killed message without an index entry, and it may lie after the last
// indexed one), and any whole message numbered at most the highest number.
// Only the end of a file is ever cut. Damage that no unfinished append
// leaves (an index entry that leads to another message, a header counting 0
// records followed by data, a header whose numbers the append refuses) is
// left as it is, for the checker to name.
//
// The repair reads the index and the base from the header record of the
// last indexed message to the end: for a base in order, a few records.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processor/stores/message_base_header.h"

namespace velt {

struct Core;
class SharedFile;

// What the repair of one base cuts and clears.
struct BaseRepair {
  int64_t highest = 0;  // the header's highest number, as a whole number
  uint64_t baseLength = 0;
  uint64_t baseKeep = 0;  // the base's length after the repair
  uint64_t indexLength = 0;
  uint64_t indexKeep = 0;  // the index's length after the repair
  // Index entries (from 1) past the highest number that point somewhere.
  std::vector<int64_t> clearedEntries;

  bool Needed() const {
    return baseKeep < baseLength || indexKeep < indexLength ||
           !clearedEntries.empty();
  }
  // The error log line: the base and what was done to it.
  std::string Text(std::string_view path) const;
};

// The base's bytes from `offset` to its end.
using BaseTailReader = std::function<std::vector<uint8_t>(uint64_t offset)>;

// The repair a base needs, from its header record, its whole index and its
// length; `readFrom` is asked once for the bytes from the walk's start.
BaseRepair PlanBaseRepair(const MessageBaseHeader& header,
                          std::span<const uint8_t> index, uint64_t baseLength,
                          const BaseTailReader& readFrom);

// The same over a base's and an index's bytes; a base shorter than its
// header record needs none.
BaseRepair PlanBaseRepair(std::span<const uint8_t> base,
                          std::span<const uint8_t> index);

// Carries out a plan on a base's and an index's bytes.
void ApplyBaseRepair(const BaseRepair& plan, std::string& base,
                     std::string& index);

// Repairs the open base and index when they need it, and logs what was done
// in the error log; a base that is whole is not written. `locked`: the
// caller holds the base's lock field (SLOW). Otherwise the lock field is
// taken for the repair and given back, unless it already reads "LOCKED",
// which FAST mode leaves as it is. True when anything was cut or cleared.
bool RepairMessageBase(Core& core, SharedFile& base, SharedFile& index,
                       const std::string& path, bool locked);

// The bases repaired in this run: each once, before its first append.
class BaseRepairs {
 public:
  void BeforeFirstAppend(Core& core, SharedFile& base, SharedFile& index,
                         const std::string& path, bool locked);

 private:
  std::set<std::string> done_;
};

}  // namespace velt
