#include "processor/stores/base_repair.h"

#include <algorithm>

#include "common/numbers.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/stores/base_header_io.h"
#include "processor/stores/base_lock.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/index_entry.h"

namespace velt {

namespace {

// Numbers from damaged bytes can be as large as MBF goes; held within a
// range where adding entry counts cannot overflow.
int64_t Whole(double value) {
  return common::RoundHalfEven(std::clamp(value, -1e15, 1e15));
}

std::string N(uint64_t value) { return std::to_string(value); }

IndexEntry EntryAt(std::span<const uint8_t> index, int64_t k) {
  return DecodeIndexEntry(std::span<const uint8_t, kIndexEntrySize>(
      index.data() + static_cast<size_t>(k - 1) * kIndexEntrySize,
      kIndexEntrySize));
}

}  // namespace

std::string BaseRepair::Text(std::string_view path) const {
  std::vector<std::string> done;
  if (baseKeep < baseLength) {
    uint64_t cut = baseLength - baseKeep;
    uint64_t records = cut / kBaseRecordSize, bytes = cut % kBaseRecordSize;
    std::string what;
    if (records > 0)
      what = N(records) + (records == 1 ? " record" : " records");
    if (records > 0 && bytes > 0) what += " and ";
    if (bytes > 0) what += N(bytes) + " bytes";
    done.push_back("cut " + what + " after record " +
                   N(baseKeep / kBaseRecordSize));
  }
  if (!clearedEntries.empty()) {
    std::string which = clearedEntries.size() == 1
                            ? "index entry " + N(clearedEntries.front())
                            : N(clearedEntries.size()) +
                                  " index entries from entry " +
                                  N(clearedEntries.front());
    done.push_back("cleared " + which + ", past the highest number " +
                   std::to_string(highest));
  }
  if (indexKeep < indexLength)
    done.push_back("cut a partial index entry of " +
                   N(indexLength - indexKeep) + " bytes");
  std::string text = "MessageBase Repaired: " + std::string(path) + " (";
  for (size_t i = 0; i < done.size(); ++i)
    text += (i > 0 ? ", " : "") + done[i];
  return text + ")";
}

BaseRepair PlanBaseRepair(const MessageBaseHeader& header,
                          std::span<const uint8_t> index, uint64_t baseLength,
                          const BaseTailReader& readFrom) {
  BaseRepair plan;
  plan.baseLength = plan.baseKeep = baseLength;
  plan.indexLength = plan.indexKeep = index.size();
  int64_t highest = Whole(header.HighestMsg);
  int64_t lowest = Whole(header.LowestMsg);
  plan.highest = highest;
  // The append refuses such a header as damaged: what its base should hold
  // is not known.
  if (highest < 0 || lowest < 0 || highest < lowest - 1) return plan;

  int64_t entries = static_cast<int64_t>(index.size() / kIndexEntrySize);
  plan.indexKeep = static_cast<uint64_t>(entries) * kIndexEntrySize;
  int64_t highSlot = highest - lowest + 1;  // the highest message's entry
  for (int64_t k = highSlot + 1; k <= entries; ++k)
    if (EntryAt(index, k).Present()) plan.clearedEntries.push_back(k);

  // The last message the index reaches, in file order: the walk starts at
  // its header record (at record 2 when the index reaches none).
  int64_t records = static_cast<int64_t>(baseLength / kBaseRecordSize);
  int64_t anchor = 0, anchorSlot = 0;
  for (int64_t k = 1; k <= std::min(highSlot, entries); ++k) {
    IndexEntry e = EntryAt(index, k);
    int64_t record = Whole(e.HeaderRecord);
    if (e.Present() && record <= records && record > anchor) {
      anchor = record;
      anchorSlot = k;
    }
  }
  int64_t from = anchor > 0 ? anchor : 2;
  // A stand-in header record first, so that the walk's record 2 is `from`.
  std::vector<uint8_t> region(kBaseRecordSize);
  uint64_t offset = static_cast<uint64_t>(from - 1) * kBaseRecordSize;
  if (offset < baseLength) {
    std::vector<uint8_t> tail = readFrom(offset);
    region.insert(region.end(), tail.begin(), tail.end());
    plan.baseLength = plan.baseKeep = offset + tail.size();
  }
  BaseWalk walk = WalkMessageBase(std::span<const uint8_t>(region));
  int64_t shift = from - 2;

  // An entry that does not lead to a whole message of its own number is no
  // trace of an unfinished append: the base is left as it is.
  if (anchor > 0) {
    if (walk.messages.empty() || !walk.messages.front().whole ||
        walk.messages.front().Number() != lowest + anchorSlot - 1)
      return plan;
  }
  int64_t keep = from - 1;
  for (const BaseMessage& m : walk.messages)
    if (m.whole && (!m.Active() || m.Number() <= highest))
      keep = m.LastRecord() + shift;
  // Past a header counting 0 records nothing can be walked: only zeros
  // there (a file the system grew before a crash) are a torn end.
  if (walk.stop == BaseWalkStop::kZeroCount) {
    auto at = region.begin() + static_cast<ptrdiff_t>(walk.stopRecord - 1) *
                                   static_cast<ptrdiff_t>(kBaseRecordSize);
    if (std::any_of(at, region.end(), [](uint8_t b) { return b != 0; }))
      return plan;
  }
  plan.baseKeep = static_cast<uint64_t>(keep) * kBaseRecordSize;
  return plan;
}

BaseRepair PlanBaseRepair(std::span<const uint8_t> base,
                          std::span<const uint8_t> index) {
  if (base.size() < kBaseRecordSize) {
    BaseRepair plan;
    plan.baseLength = plan.baseKeep = base.size();
    plan.indexLength = plan.indexKeep = index.size();
    return plan;
  }
  MessageBaseHeader header = DecodeMessageBaseHeader(
      std::span<const uint8_t, kBaseRecordSize>(base.data(), kBaseRecordSize));
  return PlanBaseRepair(header, index, base.size(), [base](uint64_t offset) {
    auto from = base.begin() + static_cast<ptrdiff_t>(offset);
    return std::vector<uint8_t>(from, base.end());
  });
}

void ApplyBaseRepair(const BaseRepair& plan, std::string& base,
                     std::string& index) {
  for (int64_t k : plan.clearedEntries)
    index.replace(static_cast<size_t>(k - 1) * kIndexEntrySize, kIndexEntrySize,
                  kIndexEntrySize, '\0');
  index.resize(std::min<uint64_t>(index.size(), plan.indexKeep));
  base.resize(std::min<uint64_t>(base.size(), plan.baseKeep));
}

namespace {

BaseRepair PlanFor(SharedFile& base, SharedFile& index) {
  MessageBaseHeader header;
  if (!ReadBaseHeader(base, &header)) return {};
  std::vector<uint8_t> entries(index.Length());
  entries.resize(index.ReadAt(0, entries));
  uint64_t length = base.Length();
  return PlanBaseRepair(header, entries, length, [&](uint64_t offset) {
    std::vector<uint8_t> tail(length - offset);
    tail.resize(base.ReadAt(offset, tail));
    return tail;
  });
}

void Apply(const BaseRepair& plan, SharedFile& base, SharedFile& index) {
  // The index first: it never points into a cut part, even when the run
  // ends in between.
  if (!plan.clearedEntries.empty()) {
    // One write from the first to the last: the entries between point
    // nowhere already.
    int64_t first = plan.clearedEntries.front();
    int64_t last = plan.clearedEntries.back();
    std::vector<uint8_t> zeros(static_cast<size_t>(last - first + 1) *
                               kIndexEntrySize);
    index.WriteAt(static_cast<uint64_t>(first - 1) * kIndexEntrySize,
                  std::span<const uint8_t>(zeros));
  }
  if (plan.indexKeep < plan.indexLength) index.Truncate(plan.indexKeep);
  if (plan.baseKeep < plan.baseLength) base.Truncate(plan.baseKeep);
}

}  // namespace

bool RepairMessageBase(Core& core, SharedFile& base, SharedFile& index,
                       const std::string& path, bool locked) {
  BaseRepair plan = PlanFor(base, index);
  if (!plan.Needed()) return false;
  bool take = false;
  if (!locked) {
    // No other node writes in FAST mode, but a repair takes the lock field
    // as every writer does; the plan is made again under it.
    MessageBaseHeader header;
    if (!ReadBaseHeader(base, &header)) return false;
    take = !header.Locked();
    if (take && !TakeBaseLock(core, base, path, &header)) return false;
    plan = PlanFor(base, index);
  }
  Apply(plan, base, index);
  if (take) ReleaseBaseLock(core, base, index);
  if (!plan.Needed()) return false;
  AppendErrorLog(core, plan.Text(path));
  return true;
}

void BaseRepairs::BeforeFirstAppend(Core& core, SharedFile& base,
                                    SharedFile& index, const std::string& path,
                                    bool locked) {
  if (done_.insert(path).second)
    RepairMessageBase(core, base, index, path, locked);
}

}  // namespace velt
