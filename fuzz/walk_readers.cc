// The walks of a message base and of a QWK message file, and the base
// checker, on any bytes.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "converters/testing/fake_host.h"
#include "fuzz/readers.h"
#include "processor/core/core.h"
#include "processor/core/run_end.h"
#include "processor/stores/base_check.h"
#include "processor/stores/base_repair.h"
#include "processor/stores/control_dat.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/qwk_walk.h"

namespace fuzz {

namespace {

using velt::kBaseRecordSize;

// The lines after a call may rely on its rule. The message is built even when the rule holds.
void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

// Follows the messages by their own record numbers, with next as the record where the coming one
// must start, from record 2 on; a gap or an overlap breaks the rule.
void RequireWalkCoversTheBase(const velt::BaseWalk& walk, size_t size) {
  Require(walk.records == static_cast<int64_t>(size / kBaseRecordSize) &&
              walk.tornBytes == size % kBaseRecordSize,
          "the walk miscounts the base's records");
  Require(walk.header.has_value() == (walk.records >= 1),
          "the walk has a header record where there is none, or none where "
          "there is one");
  int64_t next = 2;
  for (size_t i = 0; i < walk.messages.size(); ++i) {
    const velt::BaseMessage& m = walk.messages[i];
    Require(m.record == next, "a message does not follow the one before");
    Require(m.header.RecordCount >= 1, "a message of 0 records was walked");
    bool last = i + 1 == walk.messages.size();
    Require(m.whole || last, "the walk went on past a message cut short");
    Require(m.whole == (m.LastRecord() <= walk.records),
            "a message is called whole that runs past the end, or cut short "
            "that fits");
    // Text is expected only up to the end of the base, without the message's own first record.
    // With record 2, LastRecord() 4 and 3 records in the walk, present is 3: one block of text,
    // and whole must be false.
    int64_t present = std::min(m.LastRecord(), walk.records);
    Require(m.text.size() ==
                static_cast<size_t>(present - m.record) * kBaseRecordSize,
            "a message's text is not its text blocks");
    next = m.LastRecord() + 1;
  }
  // Only kEnd is held to full coverage. A base without a record is exempt, as next is still 2
  // there while records + 1 is 1.
  if (walk.stop == velt::BaseWalkStop::kEnd)
    Require(walk.records < 1 || next == walk.records + 1,
            "the walk ended before the end of the base");
}

void RequireFindingsSaySomething(const velt::BaseCheck& check) {
  Require(check.clean() == check.findings.empty(),
          "clean() disagrees with the findings");
  for (const velt::BaseFinding& f : check.findings)
    Require(!f.text.empty(), "a finding without a text");
}

// NaN is not whole, since it equals nothing, itself included; 2.5 fails because its floor is 2.
bool Whole(double value) { return value == std::floor(value); }

// A base the checker finds whole and whose counts are whole numbers (the
// writer adds 1 to what it reads, so a fraction could round the other way)
// is still whole after our writer appends to it, or untouched when the
// writer refuses.
void RequireAppendKeepsItWhole(const std::string& base,
                               const std::string& index,
                               const velt::MessageBaseHeader& header) {
  if (!Whole(header.HighestMsg) || !Whole(header.LowestMsg) ||
      !Whole(header.ActiveMsgs))
    return;
  converters::testing::FakeHost fake;
  fake.files.Put("BASE", base);
  fake.files.Put("BASE.ndx", index);
  velt::Core core(fake.host);
  velt::MessageBaseWriter writer(core);
  const std::string blocks[] = {"FIRST TEXT BLOCK\xE3", "SECOND\xE3"};
  velt::MessageToStore m =
      velt::NetworkMessage("BASE", "THE SYSOP", "ALL", "SUBJECT", blocks);
  m.date = "01-26-93";
  m.time = "10:30";
  double number = -1;
  // RunEnd counts as the writer giving up: the result is not checked then, as the rule is about an
  // append that went through.
  try {
    number = writer.Append(m);
  } catch (const velt::RunEnd&) {
    return;
  }
  // The files are read back after Close(), so the check sees what the writer leaves when it is
  // done.
  writer.Close();
  std::string newBase = fake.files.Has("BASE") ? fake.files.Bytes("BASE") : "";
  std::string newIndex =
      fake.files.Has("BASE.ndx") ? fake.files.Bytes("BASE.ndx") : "";
  if (number == -1) return;
  velt::BaseCheck after = velt::CheckMessageBase(newBase, newIndex);
  Require(
      after.clean(),
      "a message appended to a whole base left it damaged: " + after.Text());
}

// A view of the string's own bytes, not a copy: the string must outlive it and stay unchanged
// meanwhile.
Bytes AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void RequireRepairCutsOnlyTraces(Bytes base, Bytes index,
                                 const velt::BaseWalk& walk,
                                 const velt::BaseCheck& check) {
  using Kind = velt::BaseFindingKind;
  velt::BaseRepair plan = velt::PlanBaseRepair(base, index);
  Require(plan.baseKeep <= base.size() && plan.indexKeep <= index.size(),
          "the repair grows a file");
  // This holds in one direction only: a base with findings may also get a plan that changes
  // nothing.
  Require(!check.clean() || !plan.Needed(),
          "the repair would change a whole base");
  if (!plan.Needed()) return;
  // The base is either kept in full, torn bytes included, or cut at a record boundary with at
  // least record 1 left.
  Require(
      plan.baseKeep == base.size() || (plan.baseKeep >= kBaseRecordSize &&
                                       plan.baseKeep % kBaseRecordSize == 0),
      "the repair cuts into a record or the header");
  // An index entry that leads into another message makes the walk from it
  // another walk than the one from record 2.
  bool indexLeadsToHeaders = !check.Has(Kind::kIndexAtTextBlock) &&
                             !check.Has(Kind::kIndexNotAHeader) &&
                             !check.Has(Kind::kIndexWrongMessage);
  // Records count from 1, so LastRecord() times the record size is the offset just past the
  // message, and the kept part must reach it. An active message numbered above plan.highest may
  // go, and so may one that is not whole.
  for (const velt::BaseMessage& m : walk.messages)
    if (indexLeadsToHeaders && m.whole &&
        (!m.Active() || m.Number() <= plan.highest))
      Require(static_cast<uint64_t>(m.LastRecord()) * kBaseRecordSize <=
                  plan.baseKeep,
              "the repair cuts a killed message or one the header counts");
  std::string b(base.begin(), base.end()), i(index.begin(), index.end());
  velt::ApplyBaseRepair(plan, b, i);
  // Repairing must settle in one pass. The repaired base need not be clean, only without anything
  // more to repair.
  Require(!velt::PlanBaseRepair(AsBytes(b), AsBytes(i)).Needed(),
          "a repaired base needs repairing again");
}

}  // namespace

// The first byte says how many index entries follow, 0 to 255; what comes after them is the base.
// A first byte of 3 gives the index the length of three entries; when fewer bytes remain, the
// index takes them all, perhaps ending inside an entry, and the base is empty.
void CheckedBase(Bytes bytes) {
  size_t entries = bytes.empty() ? 0 : bytes[0];
  Bytes rest = bytes.empty() ? bytes : bytes.subspan(1);
  size_t indexLength = std::min(rest.size(), entries * velt::kIndexEntrySize);
  Bytes index = rest.first(indexLength);
  Bytes base = rest.subspan(indexLength);

  velt::BaseWalk walk = velt::WalkMessageBase(base);
  RequireWalkCoversTheBase(walk, base.size());
  velt::BaseCheck check = velt::CheckMessageBase(walk, index);
  RequireFindingsSaySomething(check);
  Require(check.Text() == velt::CheckMessageBase(base, index).Text(),
          "the check of a walk differs from the check of the bytes");
  RequireRepairCutsOnlyTraces(base, index, walk, check);
  if (check.clean() && walk.header)
    RequireAppendKeepsItWhole(std::string(base.begin(), base.end()),
                              std::string(index.begin(), index.end()),
                              *walk.header);
}

void ControlDat(Bytes bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                        bytes.size());
  std::map<int, std::string> names = velt::ControlDatConferenceNames(text);
  // The last line may lack a line end, hence the 1 added. The bound allows one name for two lines:
  // 5 line ends make 6 lines and at most 3 names, and empty input makes 1 line and allows none.
  size_t lines =
      static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  Require(names.size() <= lines / 2, "more names than the file has lines");
  for (const auto& [number, name] : names) {
    Require(number >= 0, "a negative conference number");
    Require(name.find('\n') == std::string::npos, "a name holds a line end");
  }
}

void QwkMessageFile(Bytes bytes) {
  velt::QwkWalk walk = velt::WalkQwkMessages(bytes);
  constexpr size_t kBlock = velt::kQwkBlockSize;
  Require(walk.blocks == static_cast<int64_t>(bytes.size() / kBlock) &&
              walk.tornBytes == bytes.size() % kBlock,
          "the walk miscounts the file's blocks");
  Require(walk.block1.has_value() == (walk.blocks >= 1),
          "block 1 read where there is none, or missed");
  int64_t next = 2;
  for (size_t i = 0; i < walk.messages.size(); ++i) {
    const velt::QwkMessage& m = walk.messages[i];
    Require(m.block == next, "a message does not follow the one before");
    Require(m.blocks >= 1, "a message of fewer than 1 block was walked");
    // The count includes the message's first block: block 2 with 3 blocks ends at 4. In a file of
    // 3 blocks it is not whole, and its text is 1 block long.
    int64_t last = m.block + m.blocks - 1;
    Require(m.whole == (last <= walk.blocks),
            "a message is called whole that runs past the end, or cut short "
            "that fits");
    Require(m.whole || i + 1 == walk.messages.size(),
            "the walk went on past a message cut short");
    int64_t present = std::min(last, walk.blocks);
    Require(m.text.size() == static_cast<size_t>(present - m.block) * kBlock,
            "a message's text is not its text blocks");
    next = last + 1;
  }
  // A message cut short rules out kEnd, since next then lies beyond blocks + 1.
  if (walk.stop == velt::QwkWalkStop::kEnd)
    Require(walk.blocks < 1 || next == walk.blocks + 1,
            "the walk ended before the end of the file");
}

}  // namespace fuzz
