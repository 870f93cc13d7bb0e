/*
 * Builds a board on disk and the matching state in memory, so that OpenHostState can be run in a
 * test without reading a host configuration. WriteBoard makes the files and PrepareRun fills the
 * pieces; both number conferences by their position in the list, so they need the same list.
 * BoardHost::Open then runs the code under test on those pieces, and PtrRecord gives the text to
 * compare the pointer file with.
 */
#include "processor/pointers/testing/small_board.h"

#include "common/fields.h"
#include "conftable/conference_entry.h"
#include "processor/core/run_end.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt::testing {

const std::vector<BoardConf>& SmallBoard() {
  // Each row gives the highest message number before the lowest. The list is built once, so the
  // returned reference stays valid.
  static const std::vector<BoardConf> board = {
      {"Main Board", 10, 1, true},
      {"Local Chat", 30, 5, false},
      {"Echo Talk", 250, 100, true},
  };
  return board;
}

void WriteBoard(TestHost& t, const std::vector<BoardConf>& confs) {
  WriteBoard(t.dir(), confs);
}

void WriteBoard(const std::string& dir, const std::vector<BoardConf>& confs) {
  std::string table;
  for (size_t n = 0; n < confs.size(); ++n) {
    // The table entry holds the path with a backslash, while the base itself is written below
    // under the same name with a slash.
    std::string base = "MSGS\\C" + std::to_string(n);
    conftable::EntryBytes rec = conftable::EncodeConferenceEntry(
        conftable::BuildConferenceEntry(confs[n].name, base, 0, true, false));
    table.append(rec.begin(), rec.end());
    // A conference without a base still has its table entry, which lets a test meet a missing
    // base.
    if (confs[n].hasBase)
      WriteBase(dir, "MSGS/C" + std::to_string(n), confs[n].highest,
                confs[n].lowest, 1000);
  }
  // Makes sure MSGS exists even when no conference has a base.
  platform::testing::WriteFileMakingDirs(dir + "MSGS/.keep", "");
  platform::testing::WriteFileMakingDirs(dir + "VELTCONF", table);
}

void WriteHubBoard(const std::string& dir, const std::string& extraConfig) {
  WriteBoard(dir, SmallBoard());
  // Conferences 0 and 2 are the networked ones of SmallBoard. The host numbers are 1 and 7 here,
  // whereas PrepareRun gives 1 and 3. Lines in extraConfig need their own CR LF.
  platform::testing::WriteFile(
      dir + "MYHUB.CFG",
      "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
      "CONVERT=2,7\r\nWORKDIR=.\\\r\n" +
          extraConfig);
}

bool BoardHost::Open() {
  // A run can stop in two ways, by a result other than kGoOn or by a RunEnd exception, and both
  // count as done.
  try {
    return OpenHostState(core(), pieces_.files, pieces_.settings, pieces_.maps,
                         pieces_.request) != AfterHostState::kGoOn;
  } catch (const RunEnd&) {
    return true;
  }
}

void PrepareRun(HostPieces& s, const std::vector<BoardConf>& confs,
                const std::string& cmdWord, int targetConf, double setMsgNum) {
  HostRequest& r = s.request;
  r.confTableName = "VELTCONF";
  r.confCount = static_cast<int16_t>(confs.size());
  r.cmdWord = cmdWord;
  r.hostId = "MYHUB";
  r.cfgFile = ".\\MYHUB.CFG";
  r.targetConf = static_cast<int16_t>(targetConf);
  r.setMsgNum = setMsgNum;
  // One entry more than there are conferences, because the map is indexed 0..confCount. SmallBoard
  // gives 1, -1, 3, -1 and a maxLocal of 2.
  s.maps.confMap.assign(confs.size() + 1, -1);
  s.maps.maxLocal = 0;
  for (size_t n = 0; n < confs.size(); ++n) {
    if (!confs[n].networked) continue;
    s.maps.confMap[n] = static_cast<int16_t>(n + 1);
    s.maps.maxLocal = static_cast<int16_t>(n);
  }
  s.settings.netUserFile = "NONE";
}

std::string PtrRecord(const std::string& name, const std::string& last,
                      const std::string& imported, const std::string& exported,
                      const std::string& origin) {
  // Put together from the widths 8 + 4 * 7 + 4 = 40 and not through EncodePointerRecord, so an
  // encoder mistake cannot appear on both sides of a comparison.
  return common::PadRight(name, 8) + common::PadLeft(last, 7) +
         common::PadLeft(imported, 7) + common::PadLeft(exported, 7) +
         common::PadLeft(origin, 7) + " x\r\n";
}

}  // namespace velt::testing
