// The mail processor's readers: host configuration, command tail, pointer
// file and lifetime counter.
#include <string>
#include <string_view>

#include "common/fields.h"
#include "fuzz/memory_board.h"
#include "fuzz/readers.h"
#include "processor/core/run_end.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/check_pointers.h"
#include "processor/pointers/host_state.h"
#include "processor/pointers/lifetime_counter.h"
#include "processor/pointers/old_pointer_line.h"
#include "processor/pointers/pointer_file.h"
#include "processor/pointers/pointer_record.h"
#include "processor/run/host_config.h"
#include "processor/run/run_state.h"
#include "processor/run/run_velt.h"

namespace fuzz {

namespace {

using converters::testing::FakeHost;

std::string Text(Bytes bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

template <size_t N>
void RequireNameWidths(const velt::NameList<N>& list, const char* which) {
  // Entries are numbered from 1 to count, so slot 0 is left out of the check.
  for (int16_t i = 1; i <= list.count; ++i)
    Require(list.names[static_cast<size_t>(i)].size() == 25,
            std::string(which) + " entry not 25 wide");
}

// Loads the bytes as the configuration of a fresh board and returns whether RunEnd stopped the
// load. Both callers rely on the checks inside, which throw BrokenRule.
bool LoadConfiguration(Bytes bytes, int16_t confCount, const char* cmdWord) {
  FakeHost fake;
  velt::Run run(fake.host);
  run.confCount = confCount;
  run.hostId = "MYHUB";
  run.cmdWord = cmdWord;
  run.cfgFile = ".\\MYHUB.CFG";
  fake.files.Put(run.cfgFile, Text(bytes));
  bool ended = false;
  try {
    velt::ReadHostConfiguration(run);
  } catch (const velt::RunEnd&) {
    ended = true;
  }
  // The maps have one slot more than there are conferences: 11 for a board of 10, and 1 for a
  // board of none. This is required before looking at ended, so it holds for a stopped load too.
  size_t tables = static_cast<size_t>(confCount) + 1;
  Require(run.config.maps.confMap.size() == tables &&
              run.config.maps.confTagIdx.size() == tables &&
              run.config.maps.confFlags.size() == tables,
          "conference maps changed size");
  // A stopped load may leave settings half filled, so it owes a log line and the checks below are
  // skipped.
  if (ended) {
    Require(ErrorLogLines(fake.files) > 0,
            "the configuration ended the run without a line in ERROR.LOG");
    return true;
  }
  const velt::Settings& s = run.config.settings;
  Require(
      run.config.maps.maxLocal >= 0 && run.config.maps.maxLocal <= confCount,
      "highest local conference outside the table");
  // The highest host conference must itself be a valid index, so a maxHost of 3 needs four slots.
  Require(run.config.maps.hostMap.size() ==
              static_cast<size_t>(run.config.maps.maxHost) + 1,
          "host map not sized by the highest host conference");
  // Here -1 stands for a host conference without a local one; any other value must be usable as a
  // local conference number.
  for (int16_t local : run.config.maps.hostMap)
    Require(local >= -1 && local <= run.config.maps.maxLocal,
            "host map names a conference that is not mapped");
  for (int16_t tag : run.config.maps.confTagIdx)
    Require(tag >= 0 && tag <= 9, "tag line index outside 0-9");
  for (const std::string& tag : s.localTags)
    Require(tag.size() <= 79, "local tag line wider than 79");
  for (const std::string& tag : s.hostTags)
    Require(tag.size() <= 79, "host tag line wider than 79");
  // A final "/" ends a directory as "\" does (the host conventions).
  Require(common::EndsWithSeparator(s.workDir),
          "work directory without its final separator");
  Require(s.sendPrivate.size() == 1, "SEND_PRIVATE not one character");
  Require(s.nodeNum >= 0 && s.nodeNum <= 99, "node number outside 0-99");
  RequireNameWidths(run.config.names.nameFrom, "name change");
  RequireNameWidths(run.config.names.nameTo, "name change");
  RequireNameWidths(run.config.names.tcanNames, "TCAN");
  RequireNameWidths(run.config.names.privateUsers, "PRIVATE_USER");
  RequireNameWidths(run.config.names.toCanNames, "TOCAN");
  RequireNameWidths(run.config.names.fromCanNames, "FROMCAN");
  return false;
}

// Tells whether the record lies wholly in the file and carries its end mark. It is a weaker test
// than IsSoundPointerRecord, because the other fields are not looked at.
bool RecordForm(const std::string& file, size_t record) {
  size_t at = record * velt::kPointerRecordSize;
  // The size is tested first because compare throws when its start lies past the end of the
  // string. Record 2 starts at byte 80 and has its mark at bytes 116 to 119.
  return file.size() >= at + velt::kPointerRecordSize &&
         file.compare(at + 36, 4, velt::kPointerEndMark) == 0;
}

}  // namespace

Outcome HostConfiguration(Bytes bytes) {
  Outcome o;
  o.runEnded = LoadConfiguration(bytes, 10, "IMPORT");
  // The second load, with no conferences, is there for its checks; its result does not reach the
  // Outcome.
  LoadConfiguration(bytes, 0, "EXPORT");
  return o;
}

Outcome VeltCommandLine(Bytes bytes) {
  FakeHost fake;
  WriteBoard(fake.files);
  std::string ptr;
  for (int n = 0; n < kBoardConferences; ++n) {
    velt::PointerRecord r = velt::NewPointerRecord("CONF");
    // Each pointer starts at the lowest message of its base, so it lies inside the range before
    // the command runs.
    r.LastMessage = BoardRange(n).lowest;
    velt::PointerRecordBytes rec = velt::EncodePointerRecord(r);
    ptr.append(rec.begin(), rec.end());
  }
  fake.files.Put(".\\MYHUB.PTR", ptr);
  // There is no catch for RunEnd here, so one that got out of RunVelt would leave this function as
  // an exception.
  velt::RunVelt(fake.host, Text(bytes));

  const std::string& after = fake.files.Bytes(".\\MYHUB.PTR");
  // Commands may move pointers, so the contents are not compared; the length and the end marks
  // must survive.
  Require(after.size() == ptr.size(), "the pointer file changed its length");
  for (int n = 0; n < kBoardConferences; ++n)
    Require(RecordForm(after, static_cast<size_t>(n)),
            "a pointer record lost its form");
  return {};
}

Outcome PointerFile(Bytes bytes) {
  const std::string input = Text(bytes);
  // A last piece shorter than a record is not decoded: 100 bytes give pieces at 0 and 40, and the
  // final 20 are passed over.
  for (size_t at = 0; at + velt::kPointerRecordSize <= bytes.size();
       at += velt::kPointerRecordSize) {
    auto piece = bytes.subspan(at).first<velt::kPointerRecordSize>();
    velt::PointerRecord r = velt::DecodePointerRecord(piece);
    velt::PointerRecordBytes again = velt::EncodePointerRecord(r);
    velt::PointerRecord r2 = velt::DecodePointerRecord(again);
    // The decoded fields are compared rather than the bytes, so an encoding may differ from the
    // input as long as it reads back with the same values.
    Require(r2.ConfName == r.ConfName && r2.LastMessage == r.LastMessage &&
                r2.ImportedCount == r.ImportedCount &&
                r2.ExportedCount == r.ExportedCount &&
                r2.OriginCount == r.OriginCount,
            "a pointer record does not read back as written");
  }
  for (const std::string& line : velt::SplitTextLines(input))
    velt::ParseOldPointerLine(line);

  FakeHost fake;
  WriteBoard(fake.files);
  velt::Run run(fake.host);
  PrepareRun(run, "IMPORT");
  fake.files.Put(".\\MYHUB.PTR", input);
  // The form is judged on the input, before OpenHostState can convert the file. An empty file
  // counts as neither old style nor damaged.
  bool oldStyle = !input.empty() && !velt::IsPointerRecordFile(bytes);
  Outcome o;
  try {
    velt::OpenHostState(run.core, run.hostFiles, run.config.settings,
                        run.config.maps, run.Request());
    velt::CheckPointers(run.core, run.hostFiles, run.config.maps, run.hostId);
  } catch (const velt::RunEnd&) {
    o.runEnded = true;
  }
  Require(!o.runEnded, "a damaged pointer file ended the run");
  for (int n = 0; n < kBoardConferences; ++n) {
    // The record is read for every conference, so that a read which fails is noticed, but the
    // range applies to the exchanged ones. For conference 2 the pointer must end between 100 and
    // 250.
    velt::PointerRecord r = velt::ReadPointerRecord(run.hostFiles, n);
    if (!Networked(n)) continue;
    Require(r.LastMessage >= BoardRange(n).lowest &&
                r.LastMessage <= BoardRange(n).highest,
            "a checked pointer lies outside its base");
  }
  // The run lets go of its pointer file before the stored bytes are examined.
  run.hostFiles.pointerFile.reset();

  const std::string& after = fake.files.Bytes(".\\MYHUB.PTR");
  Require(after.size() >= kBoardConferences * velt::kPointerRecordSize,
          "the pointer file lacks records");
  Require(!fake.files.Has(".\\VELT_PTR.$$$"),
          "the old pointer file was left behind");
  // Every record of a conference ends sound; one that was sound in a file
  // of records is kept, unless the pointer check moves its pointer.
  for (int n = 0; n < kBoardConferences; ++n) {
    size_t at = static_cast<size_t>(n) * velt::kPointerRecordSize;
    Require(velt::IsSoundPointerRecord(
                std::span<const uint8_t>(
                    reinterpret_cast<const uint8_t*>(after.data()) + at,
                    velt::kPointerRecordSize)
                    .first<velt::kPointerRecordSize>()),
            "a pointer record is left damaged");
    // Text of the old style has no records at these offsets, so there is nothing to compare with.
    if (oldStyle) continue;
    // The pointer check may move an exchanged conference's pointer, so those records are exempt.
    // The length test must also come before the subspan below, which is undefined when the input
    // ends inside the record.
    if (Networked(n) || input.size() < at + velt::kPointerRecordSize) continue;
    auto rec = bytes.subspan(at).first<velt::kPointerRecordSize>();
    if (velt::IsSoundPointerRecord(rec))
      Require(after.compare(at, velt::kPointerRecordSize, input, at,
                            velt::kPointerRecordSize) == 0,
              "a sound pointer record was changed");
  }
  // A converted file holds exactly one record per conference, 160 bytes. A file already made of
  // records may be longer, which is why the check above asks for a minimum.
  if (oldStyle) {
    Require(after.size() == kBoardConferences * velt::kPointerRecordSize,
            "a converted pointer file has a wrong length");
    for (int n = 0; n < kBoardConferences; ++n)
      Require(RecordForm(after, static_cast<size_t>(n)),
              "a converted pointer record is not in record form");
  }
  return o;
}

int32_t LifetimeCounter(Bytes bytes) {
  // The count is taken straight from the bytes and then again through the file, and the two ways
  // must agree.
  int32_t count = velt::LifetimeCountOf(bytes);
  FakeHost fake;
  velt::Core core(fake.host);
  velt::LifetimeCounter counter;
  fake.files.Put("MSGCOUNT.BIN", Text(bytes));
  velt::ReadLifetimeCounter(core, counter, "MSGCOUNT.BIN");
  Require(counter.count == count,
          "the run reads another count than the bytes hold");
  // The length matters for empty input alone, where the read must have left at least 4 bytes; any
  // other input meets this rule whatever its length.
  Require(fake.files.Bytes("MSGCOUNT.BIN").size() >= 4 || !bytes.empty(),
          "a new counter file was not written");
  return count;
}

}  // namespace fuzz
