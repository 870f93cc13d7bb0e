#include "processor/pointers/host_state.h"

#include <optional>
#include <string>

#include "common/numbers.h"
#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/lifetime_counter.h"
#include "processor/pointers/pointer_file_setup.h"
#include "processor/pointers/top_set.h"
#include "processor/run/run_end.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

// TOP and SET name a conference by hand; one the table does not hold is
// refused before any file is touched, so a mistyped number changes nothing.
void RefuseBadTarget(Run& run) {
  bool set = run.cmdWord == "SET";
  if (!set && run.cmdWord != "TOP") return;
  if (set && run.targetConf == -1) {
    run.console.Color(kBrightWhite);
    run.console.PrintLine("  Specify LOCAL conference number when using SET");
    throw RunEnd{0};
  }
  if (run.targetConf == -1 ||
      (run.targetConf >= 0 && run.targetConf < run.confCount))
    return;
  std::string text = "  Conference" + common::NumberText(run.targetConf) +
                     " is not in " + run.confTableName + " (conferences 0 to" +
                     common::NumberText(run.confCount - 1) + ")";
  ShowAndLog(run, text, kLightRed);
  throw RunEnd{0};
}

void SettleNodeNumber(Run& run) {
  Settings& s = run.settings;
  if (!s.netUserFile.empty() && s.netUserFile != "NONE" && s.nodeNum == 0) {
    std::optional<std::string> node = run.host.env.Get("NODE");
    if (node && !node->empty()) {
      // The same range as the NODE setting: anything else means no node.
      int64_t n = common::ParseInteger(*node);
      s.nodeNum = n < 0 || n > 99 ? 0 : static_cast<int16_t>(n);
    }
  }
  if (s.nodeNum > 0) {
    run.console.Color(kLightGreen);
    run.console.Print("PCBoard USERNET Node Number");
    run.console.Column(45);
    run.console.PrintLine("[" + common::NumberText(s.nodeNum) + "]");
  }
}

void TopNetworkedConferences(Run& run) {
  for (int n = 0; n < run.confCount; ++n)
    if (n < static_cast<int>(run.confMap.size()) && run.confMap[n] >= 0)
      ResetToTop(run, n);
}

}  // namespace

void OpenHostState(Run& run) {
  RefuseBadTarget(run);
  SettleNodeNumber(run);

  std::string dir = HostFileDirectory(run.cfgFile);
  run.pointerFileName = PointerFileName(dir, run.hostId);
  ReadLifetimeCounter(run, MsgCountFileName(dir));
  OpenCallerLog(run);
  OpenConferenceTable(run);
  SetUpPointerFile(run);

  bool set = run.cmdWord == "SET";
  bool top = run.cmdWord == "TOP";
  if (set) SetPointer(run, run.targetConf, run.setMsgNum);
  // A new pointer file starts every networked conference at its newest
  // message, whatever the command: nothing old is sent to the host.
  if (top || run.pointerFileNew) {
    if (!run.pointerFileNew && run.targetConf != -1)
      ResetToTop(run, run.targetConf);
    else
      TopNetworkedConferences(run);
    run.console.PrintLine();
    run.settings.ckPointers = 0;
  }
  if (top || set) throw RunEnd{0};
}

}  // namespace velt
