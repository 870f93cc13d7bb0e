/*
 * Compares a walked message base with its index and its header counts, and turns disagreements
 * into findings that carry a kind and a sentence. Both byte overloads end up in the one that takes
 * a BaseWalk, which runs a Checker over the walk and returns what it collected. The Checker's
 * steps share two results: the header's lowest number, which turns an index position into a
 * message number, and a flag per message, set when its own index entry reaches it. The index step
 * therefore has to run before the search for unindexed messages.
 */
#include "processor/stores/base_check.h"

#include <algorithm>

#include "common/numbers.h"
#include "processor/stores/index_entry.h"

namespace velt {

namespace {

// Numbers from damaged bytes can be as large as MBF goes; held within a
// range where adding entry counts cannot overflow.
int64_t Whole(double value) {
  return common::RoundHalfEven(std::clamp(value, -1e15, 1e15));
}

std::string N(int64_t value) { return std::to_string(value); }

class Checker {
 public:
  Checker(const BaseWalk& walk, BaseCheck& out)
      : walk_(walk), out_(out), indexed_(walk.messages.size(), false) {}

  // The order matters: lowest_ must be set before the index and count checks read it, and
  // CheckIndex must fill indexed_ before CheckUnindexed looks at it. It is also the order in which
  // the findings are listed.
  void Run(std::span<const uint8_t> index) {
    if (!walk_.header) {
      Add(BaseFindingKind::kNoHeaderRecord,
          "the base holds " + N(static_cast<int64_t>(walk_.tornBytes)) +
              " bytes, less than its 128-byte header record");
      // The later checks dereference walk_.header, so none of them can run without it.
      return;
    }
    lowest_ = Whole(walk_.header->LowestMsg);
    CheckFile();
    CheckIndex(index);
    CheckCounts();
    CheckUnindexed();
  }

 private:
  void Add(BaseFindingKind kind, std::string text) {
    out_.findings.push_back({kind, std::move(text)});
  }

  // The torn-record test and the walk's stop are independent, so one cut can give two findings.
  // With 28 bytes left of record 9 the base has 8 whole records, and message 4, which starts at
  // record 8 and counts 2, also runs past the end.
  void CheckFile() {
    if (walk_.tornBytes != 0)
      Add(BaseFindingKind::kTornRecord,
          "the base ends in a partial record: " +
              N(static_cast<int64_t>(walk_.tornBytes)) +
              " bytes after record " + N(walk_.records));
    if (walk_.header->Locked())
      Add(BaseFindingKind::kLocked,
          "the lock field reads \"LOCKED\": a writer holds the base or did "
          "not finish");
    if (walk_.stop == BaseWalkStop::kZeroCount)
      Add(BaseFindingKind::kZeroRecordCount,
          "the message header at record " + N(walk_.stopRecord) +
              " counts 0 records; the records from there on cannot be "
              "walked");
    if (walk_.stop == BaseWalkStop::kPastTheEnd) {
      // Relies on the walk keeping the overrunning message as its last element.
      const BaseMessage& m = walk_.messages.back();
      Add(BaseFindingKind::kRunsPastTheEnd,
          "message " + N(m.Number()) + " at record " + N(m.record) +
              " counts " + N(m.header.RecordCount) +
              " records, but the base ends at record " + N(walk_.records));
    }
  }

  // The message whose records hold `record`, or null.
  const BaseMessage* Holding(int64_t record, size_t* at) const {
    const auto& ms = walk_.messages;
    // Finds the first message that starts after `record`, then steps back to the last one starting
    // at or before it. With two-record messages at 2, 4, 6 and 8, record 5 finds the one at 6 and
    // steps back to 4, which ends at 5 and so holds it. This needs the messages in record order.
    auto it = std::upper_bound(
        ms.begin(), ms.end(), record,
        [](int64_t r, const BaseMessage& m) { return r < m.record; });
    if (it == ms.begin()) return nullptr;
    --it;
    // An overrunning message claims records that do not exist, so its span is cut at the last
    // whole record.
    if (record > std::min(it->LastRecord(), walk_.records)) return nullptr;
    *at = static_cast<size_t>(it - ms.begin());
    return &*it;
  }

  void CheckIndex(std::span<const uint8_t> index) {
    size_t entries = index.size() / kIndexEntrySize;
    if (index.size() % kIndexEntrySize != 0)
      Add(BaseFindingKind::kTornIndex,
          "the index ends in a partial entry: " +
              N(static_cast<int64_t>(index.size() % kIndexEntrySize)) +
              " bytes after entry " + N(static_cast<int64_t>(entries)));
    for (size_t k = 1; k <= entries; ++k) {
      IndexEntry e = DecodeIndexEntry(std::span<const uint8_t, kIndexEntrySize>(
          index.data() + (k - 1) * kIndexEntrySize, kIndexEntrySize));
      // An absent entry is no finding here; if the message with its number is active,
      // CheckUnindexed reports that message.
      if (!e.Present()) continue;
      int64_t record = Whole(e.HeaderRecord);
      // Entries stand for consecutive numbers from lowest_: with a lowest number of 2, entry 3 is
      // message 4.
      int64_t number = lowest_ + static_cast<int64_t>(k) - 1;
      std::string entry = "index entry " + N(static_cast<int64_t>(k)) +
                          " (message " + N(number) + ") points at record " +
                          N(record);
      if (record > walk_.records) {
        Add(BaseFindingKind::kIndexPastTheEnd,
            entry + ", past the end of the base (record " + N(walk_.records) +
                ")");
        continue;
      }
      size_t at = 0;
      const BaseMessage* m = Holding(record, &at);
      if (!m) {
        Add(BaseFindingKind::kIndexNotAHeader,
            entry + ", where no message header was found");
      } else if (m->record != record) {
        Add(BaseFindingKind::kIndexAtTextBlock,
            entry + ", a text block of message " + N(m->Number()) +
                " (record " + N(m->record) + ")");
      } else if (m->Number() != number) {
        Add(BaseFindingKind::kIndexWrongMessage,
            entry + ", the header of message " + N(m->Number()));
      } else {
        // Only an entry at the header of its own message marks it as reached. If entries 1 and 2
        // are swapped, both messages stay unmarked, and CheckUnindexed reports them too if they
        // are active.
        indexed_[at] = true;
      }
    }
  }

  void CheckCounts() {
    // Past a header counting 0 records the messages are not known, so
    // counting them would only repeat that finding.
    if (walk_.stop == BaseWalkStop::kZeroCount) return;
    const MessageBaseHeader& h = *walk_.header;
    int64_t active = 0;
    const BaseMessage* highest = nullptr;
    const BaseMessage* lowest = nullptr;
    for (const BaseMessage& m : walk_.messages) {
      if (m.Active()) ++active;
      // Numbers need not rise through the file, so both extremes are searched for. With no
      // messages both pointers stay null, and just the active count is compared, with 0.
      if (!highest || m.Number() > highest->Number()) highest = &m;
      if (!lowest || m.Number() < lowest->Number()) lowest = &m;
    }
    if (highest && Whole(h.HighestMsg) != highest->Number())
      Add(BaseFindingKind::kHighestDisagrees,
          "the header's highest number is " + N(Whole(h.HighestMsg)) +
              ", but the highest message is " + N(highest->Number()) +
              " (record " + N(highest->record) + ")");
    if (lowest && lowest->Number() < lowest_)
      Add(BaseFindingKind::kLowestDisagrees,
          "the header's lowest number is " + N(lowest_) + ", but message " +
              N(lowest->Number()) + " (record " + N(lowest->record) +
              ") lies below it");
    if (Whole(h.ActiveMsgs) != active)
      Add(BaseFindingKind::kActiveDisagrees,
          "the header counts " + N(Whole(h.ActiveMsgs)) +
              " active messages, but the base holds " + N(active));
  }

  void CheckUnindexed() {
    const auto& ms = walk_.messages;
    // With four messages and entry 4 empty, the flags are 1, 1, 1, 0 and tail becomes 3: gaps
    // before it are reported one by one, the rest as a single range. If nothing is indexed, tail
    // is 0 and the whole base is that range.
    size_t tail = ms.size();  // the first message after the last indexed
    while (tail > 0 && !indexed_[tail - 1]) --tail;
    for (size_t i = 0; i < tail; ++i)
      if (!indexed_[i] && ms[i].Active())
        Add(BaseFindingKind::kUnindexedMessage,
            "message " + N(ms[i].Number()) + " at record " + N(ms[i].record) +
                " is active, but no index entry reaches it");
    bool activeInTail =
        std::any_of(ms.begin() + static_cast<ptrdiff_t>(tail), ms.end(),
                    [](const BaseMessage& m) { return m.Active(); });
    if (!activeInTail) return;
    // An active message in the tail means `tail` is a valid position. The range reported runs to
    // the last message, so it can take in killed ones as well.
    const BaseMessage& first = ms[tail];
    const BaseMessage& last = ms.back();
    Add(BaseFindingKind::kUnindexedTail,
        "records " + N(first.record) + "-" +
            N(std::min(last.LastRecord(), walk_.records)) + " (messages " +
            N(first.Number()) + " to " + N(last.Number()) +
            ") follow the last indexed message, and no index entry reaches "
            "them");
  }

  const BaseWalk& walk_;
  BaseCheck& out_;
  std::vector<bool> indexed_;
  int64_t lowest_ = 0;
};

std::span<const uint8_t> BytesOf(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

bool BaseCheck::Has(BaseFindingKind kind) const {
  return std::any_of(findings.begin(), findings.end(),
                     [kind](const BaseFinding& f) { return f.kind == kind; });
}

std::string BaseCheck::Text() const {
  std::string text;
  for (const BaseFinding& f : findings) text += f.text + "\n";
  return text;
}

BaseCheck CheckMessageBase(const BaseWalk& walk,
                           std::span<const uint8_t> index) {
  BaseCheck check;
  Checker(walk, check).Run(index);
  return check;
}

BaseCheck CheckMessageBase(std::span<const uint8_t> base,
                           std::span<const uint8_t> index) {
  // The temporary walk lives until the call returns, which is long enough because the findings own
  // their text and keep no reference to it.
  return CheckMessageBase(WalkMessageBase(base), index);
}

BaseCheck CheckMessageBase(std::string_view base, std::string_view index) {
  return CheckMessageBase(BytesOf(base), BytesOf(index));
}

}  // namespace velt
