/*
 * Builds a small message board in a fake file system, together with the run state that matches it.
 * WriteBoard stores the conference table, bases, indexes and configuration, and PrepareRun fills
 * in the names and maps a run needs to find them. The two must agree: VELTCONF and the exchanged
 * pairs 0,1 and 2,3 appear in both.
 */
#include "fuzz/memory_board.h"

#include <algorithm>

#include "conftable/conference_entry.h"
#include "processor/run/run_state.h"
#include "processor/stores/message_base_header.h"

namespace fuzz {

namespace {

constexpr const char* kNames[kBoardConferences] = {"Main Board", "Local Chat",
                                                   "Echo Talk", "Sysops"};
constexpr BaseRange kRanges[kBoardConferences] = {
    {10, 1}, {30, 5}, {250, 100}, {7, 1}};
constexpr int kIndexEntries = 1000;

}  // namespace

BaseRange BoardRange(int conf) { return kRanges[conf]; }

bool Networked(int conf) { return conf == 0 || conf == 2; }

std::string BoardBase(int conf) { return "MSGS\\C" + std::to_string(conf); }

void WriteBoard(platform::FakeFileSystem& files) {
  std::string table;
  for (int n = 0; n < kBoardConferences; ++n) {
    conftable::EntryBytes rec =
        conftable::EncodeConferenceEntry(conftable::BuildConferenceEntry(
            kNames[n], BoardBase(n), 0, true, false));
    table.append(rec.begin(), rec.end());

    velt::MessageBaseHeader h;
    h.HighestMsg = kRanges[n].highest;
    h.LowestMsg = kRanges[n].lowest;
    // Both ends of the range count, so 250 down to 100 gives 151. The stored base is this header
    // record alone, without message records.
    h.ActiveMsgs = kRanges[n].highest - kRanges[n].lowest + 1;
    velt::BaseRecordBytes header{};
    velt::EncodeMessageBaseHeader(h, header);
    files.Put(BoardBase(n), std::string(header.begin(), header.end()));
    // An index entry takes 4 bytes, so each index is 4000 zero bytes.
    files.Put(BoardBase(n) + ".ndx", std::string(kIndexEntries * 4, '\0'));
  }
  files.Put("VELTCONF", table);
  files.Put("KESTREL.CFG",
            "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\n"
            "CONVERT=0,1\r\nCONVERT=2,3\r\n");
}

void PrepareRun(velt::Run& run, const std::string& cmdWord) {
  run.confTableName = "VELTCONF";
  run.confCount = kBoardConferences;
  run.cmdWord = cmdWord;
  run.hostId = "MYHUB";
  run.cfgFile = ".\\MYHUB.CFG";
  // The table has one slot more than there are conferences, and -1 marks a conference that is not
  // exchanged.
  run.config.maps.confMap.assign(kBoardConferences + 1, -1);
  run.config.maps.confMap[0] = 1;
  run.config.maps.confMap[2] = 3;
  run.config.maps.maxLocal = 2;
  run.config.settings.netUserFile = "NONE";
}

int ErrorLogLines(platform::FakeFileSystem& files) {
  if (!files.Has("ERROR.LOG")) return 0;
  const std::string& log = files.Bytes("ERROR.LOG");
  // Line feeds are counted, so a last line without one adds nothing.
  return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

}  // namespace fuzz
