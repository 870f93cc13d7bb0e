// The message base's readers: header record, message header, index entry,
// the range read and the append that reads the header it updates.
#include <algorithm>
#include <array>
#include <string>

#include "common/numbers.h"
#include "converters/testing/fake_host.h"
#include "fuzz/readers.h"
#include "processor/core/core.h"
#include "processor/core/run_end.h"
#include "processor/stores/base_repair.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/message_header.h"
#include "processor/stores/read_base_range.h"

namespace fuzz {

namespace {

using platform::FakeFileSystem;
using velt::kBaseRecordSize;

constexpr const char* kBase = "BASE";
constexpr const char* kIndex = "BASE.ndx";

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

// The MBF field at `offset` as the encoder writes it: a value 0 (exponent
// byte 2 or below) as four zero bytes.
void Canonical(std::span<uint8_t> rec, size_t offset) {
  if (rec[offset + 3] <= 2) std::fill_n(rec.begin() + offset, 4, 0);
}

// Reads the same arbitrary bytes under three layouts: every whole record as a base header and as a
// message header, then the input from its start again as index entries. A partial piece at the end
// is skipped.
void RequireRecordsReadBack(Bytes base) {
  for (size_t at = 0; at + kBaseRecordSize <= base.size();
       at += kBaseRecordSize) {
    velt::BaseRecordBytes rec;
    std::copy_n(base.begin() + at, kBaseRecordSize, rec.begin());

    velt::BaseRecordBytes out{}, expected = rec;
    Require(
        velt::EncodeMessageBaseHeader(velt::DecodeMessageBaseHeader(rec), out),
        "a base header that was read cannot be written back");
    // Bytes that decode to 0 may differ from the zeros the encoder writes, so the expected record
    // is normalised first. The other bytes must come back exactly.
    for (size_t field : {0, 4, 8}) Canonical(expected, field);
    Require(out == expected, "a base header does not read back as written");

    // Cleared so that bytes left by the base header's encoding cannot pass for output of the
    // message header's.
    out = {};
    expected = rec;
    Require(velt::EncodeMessageHeader(velt::DecodeMessageHeader(rec), out),
            "a message header that was read cannot be written back");
    for (size_t field : {1, 5}) Canonical(expected, field);
    Require(out == expected, "a message header does not read back as written");
  }
  for (size_t at = 0; at + velt::kIndexEntrySize <= base.size();
       at += velt::kIndexEntrySize) {
    std::array<uint8_t, velt::kIndexEntrySize> entry, out{};
    std::copy_n(base.begin() + at, entry.size(), entry.begin());
    Require(velt::EncodeIndexEntry(velt::DecodeIndexEntry(entry), out),
            "an index entry that was read cannot be written back");
    // Normalised only after decoding, so that the decoder has seen the raw bytes.
    Canonical(entry, 0);
    Require(out == entry, "an index entry does not read back as written");
  }
}

struct Files {
  std::string base, index;
};

// A file of length 0 is taken for missing (and removed) by the run.
Files Snapshot(FakeFileSystem& fs) {
  return {fs.Has(kBase) ? fs.Bytes(kBase) : "",
          fs.Has(kIndex) ? fs.Bytes(kIndex) : ""};
}

// A base shorter than one record is padded with zero bytes, so the fields can be decoded even from
// an empty file.
velt::MessageBaseHeader HeaderOf(const std::string& base) {
  velt::BaseRecordBytes rec{};
  std::copy_n(base.begin(), std::min(base.size(), rec.size()), rec.begin());
  return velt::DecodeMessageBaseHeader(rec);
}

// The date, time and texts are fixed, so the outcome depends on the files alone. Two text blocks
// and the header make three records, the number RequireAppended expects the base to grow by.
double AppendOne(velt::MessageBaseWriter& writer, int16_t lockMode) {
  const std::array<std::string, 2> blocks = {"FIRST TEXT BLOCK", "SECOND"};
  velt::MessageToStore m = velt::NetworkMessage(kBase, "THE SYSOP", "ALL",
                                                "SUBJECT", blocks, lockMode);
  m.date = "01-26-93";
  m.time = "10:30";
  m.originMarker = " ";
  return writer.Append(m);
}

// The files as the first append finds them once it has repaired the base:
// it repairs only a base and an index it could open.
Files Repaired(const Files& files, bool* repaired) {
  // Works on copies and leaves the fake file system alone: this is the state to expect, while the
  // append still meets the unrepaired files.
  Files out = files;
  *repaired = false;
  if (files.base.size() < kBaseRecordSize || files.index.empty()) return out;
  auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()),
                                    s.size());
  };
  // Planned from `files` and applied to `out`, so applying it does not change the bytes the plan
  // was made from.
  velt::BaseRepair plan =
      velt::PlanBaseRepair(bytes(files.base), bytes(files.index));
  *repaired = plan.Needed();
  velt::ApplyBaseRepair(plan, out.base, out.index);
  return out;
}

// `repaired`: the append repaired the base first, taking and giving back
// the lock field, which may rewrite the header record's bytes.
void RequireAppended(const Files& before, const Files& after, double number,
                     bool locking, bool repaired = false) {
  // Both headers are decoded up front because the two outcomes need them: a result of -1 is a
  // refusal and must leave the messages and index alone, while any other result has to be a stored
  // message that can be found through the index.
  velt::MessageBaseHeader was = HeaderOf(before.base);
  velt::MessageBaseHeader now = HeaderOf(after.base);
  // Names the case in every broken rule; spelled out only then, as the
  // numbers' texts cost more than the append itself.
  auto Require = [&](bool rule, const char* what) {
    if (rule) return;
    // The lambda hides the function of the same name, so the qualified name is needed to reach it.
    fuzz::Require(
        rule, what + std::string(locking ? " (locking" : " (not locking") +
                  ", highest " + std::to_string(was.HighestMsg) + ", lowest " +
                  std::to_string(was.LowestMsg) + ", base " +
                  std::to_string(before.base.size()) + ", index " +
                  std::to_string(before.index.size()) + ", result " +
                  std::to_string(number) + ")");
  };
  // Holds for both outcomes: a stored message fills an entry that is already there and does not
  // lengthen the index.
  Require(after.index.size() == before.index.size(),
          "the index changed its length");
  if (number == -1) {
    Require(after.index == before.index, "a refused message changed the index");
    // The sizes are compared first because std::equal is given only the end of the new base. For a
    // base shorter than one record, std::min places both starts at the end, and the empty ranges
    // compare equal.
    Require(after.base.size() == before.base.size() &&
                std::equal(after.base.begin() +
                               std::min(after.base.size(), kBaseRecordSize),
                           after.base.end(),
                           before.base.begin() +
                               std::min(before.base.size(), kBaseRecordSize)),
            "a refused message changed the base's messages");
    // Without locking nothing is written; with it only the lock field may
    // differ, and only when there was a header to lock.
    if ((!locking && !repaired) || before.base.size() < kBaseRecordSize)
      Require(after.base == before.base, "a refused message changed the base");
    // Compares decoded fields, not bytes, since taking and giving back the lock may rewrite the
    // record while its values stay the same.
    Require(now.HighestMsg == was.HighestMsg &&
                now.LowestMsg == was.LowestMsg &&
                now.ActiveMsgs == was.ActiveMsgs &&
                now.Reserved12 == was.Reserved12 &&
                now.Reserved22 == was.Reserved22,
            "a refused message changed the base header");
    return;
  }

  Require(number >= 1, "a message was stored under a number below 1");
  // Rounds up, so a partial last record counts as a whole one. A base of two records and one byte
  // gives 3: the new header starts at 3 * kBaseRecordSize and the file ends at 6 *
  // kBaseRecordSize.
  size_t records = (before.base.size() + kBaseRecordSize - 1) / kBaseRecordSize;
  Require(after.base.size() == (records + 3) * kBaseRecordSize,
          "the message was not appended at the end of the base");
  // Skips the header record, which the append updates, and covers all old bytes after it, a
  // partial last record included.
  Require(std::equal(before.base.begin() + kBaseRecordSize, before.base.end(),
                     after.base.begin() + kBaseRecordSize),
          "appending changed a message already in the base");
  Require(now.HighestMsg == number,
          "the header's highest number is not the new message's");
  Require(now.LowestMsg == was.LowestMsg && now.Reserved12 == was.Reserved12 &&
              now.Reserved22 == was.Reserved22,
          "appending changed the base header's other fields");
  if (locking) Require(!now.Locked(), "the base was left locked");

  velt::BaseRecordBytes rec;
  // `records` counted from 0 is the record just past the old ones, where the new header lies. The
  // index counts from 1 and so must hold `records + 1`.
  std::copy_n(after.base.begin() + records * kBaseRecordSize, rec.size(),
              rec.begin());
  Require(velt::DecodeMessageHeader(rec).MsgNumber == number,
          "the new message's header holds another number");

  // The new message's slot, counted from 1. With lowest 5 and highest 10, slots 1 to 6 are taken
  // and the next message gets 10 - 5 + 2 = 7, at byte offset 6 * kIndexEntrySize. Each number is
  // rounded before subtracting, as a header made of arbitrary bytes can hold fractions.
  int64_t slot = common::RoundHalfEven(was.HighestMsg) -
                 common::RoundHalfEven(was.LowestMsg) + 2;
  size_t at = static_cast<size_t>(slot - 1) * velt::kIndexEntrySize;
  std::array<uint8_t, velt::kIndexEntrySize> entry;
  std::copy_n(after.index.begin() + at, entry.size(), entry.begin());
  Require(velt::DecodeIndexEntry(entry).HeaderRecord ==
              static_cast<double>(records + 1),
          "the index does not point at the new message");
  // Compares what lies before and after the one entry of 4 bytes that was written.
  Require(after.index.compare(0, at, before.index, 0, at) == 0 &&
              after.index.compare(at + 4, std::string::npos, before.index,
                                  at + 4) == 0,
          "appending changed another index entry");
}

}  // namespace

// The first input byte sets the number of index entries, 0 to 255, and the rest is the base. Empty
// input gives no entries and an empty base.
Outcome MessageBase(Bytes bytes) {
  size_t entries = bytes.empty() ? 0 : bytes[0];
  Bytes base = bytes.empty() ? bytes : bytes.subspan(1);
  RequireRecordsReadBack(base);

  converters::testing::FakeHost fake;
  fake.files.Put(kBase, std::string(base.begin(), base.end()));
  fake.files.Put(kIndex, std::string(entries * velt::kIndexEntrySize, '\0'));
  velt::Core core(fake.host);
  velt::MessageBaseWriter writer(core);
  Outcome o;
  try {
    velt::BaseRange range = velt::ReadBaseRanges(core, kBase);
    if (base.size() < kBaseRecordSize)
      Require(range.highest == -2 && range.lowest == -2,
              "a base without a header has a range");

    bool repaired = false;
    // The snapshot must be taken before the append, which may repair and change the files in
    // place.
    Files before = Repaired(Snapshot(fake.files), &repaired);
    double number = AppendOne(writer, velt::kFastMode);
    Files after = Snapshot(fake.files);
    RequireAppended(before, after, number, false, repaired);

    // The second append starts from what the first one left, so `after` serves as its before
    // state. `repaired` keeps its default of false here.
    number = AppendOne(writer, velt::kSlowMode);
    RequireAppended(after, Snapshot(fake.files), number, true);
  } catch (const velt::RunEnd&) {
    // Ending the run is an accepted outcome for damaged input, provided that it was logged. The
    // checks after the point where it ended are skipped.
    o.runEnded = true;
    Require(fake.files.Has("ERROR.LOG"),
            "a damaged base ended the run without a line in ERROR.LOG");
  }
  writer.Close();
  return o;
}

}  // namespace fuzz
