#include "processor/pointers/host_state.h"

#include <optional>
#include <string>

#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/lifetime_counter.h"
#include "processor/pointers/pointer_file_setup.h"
#include "processor/pointers/top_set.h"
#include "processor/routing/conference_maps.h"
#include "processor/routing/settings.h"

namespace velt {

namespace {

// TOP and SET name a conference by hand; one the table does not hold is
// refused before any file is touched, so a mistyped number changes nothing.
// False when refused.
bool TargetAccepted(Core& core, const HostRequest& r) {
  bool set = r.cmdWord == "SET";
  if (!set && r.cmdWord != "TOP") return true;
  if (set && r.targetConf == -1) {
    core.console.Color(kBrightWhite);
    core.console.PrintLine("  Specify LOCAL conference number when using SET");
    return false;
  }
  if (r.targetConf == -1 || (r.targetConf >= 0 && r.targetConf < r.confCount))
    return true;
  // Shown as typed: a number too large for a conference would otherwise
  // read as another one.
  std::string typed =
      r.targetText.empty() ? common::NumberText(r.targetConf) : r.targetText;
  std::string text = "  Conference" + typed + " is not in " + r.confTableName +
                     " (conferences 0 to" +
                     common::NumberText(r.confCount - 1) + ")";
  ShowAndLog(core, text, kLightRed);
  return false;
}

void SettleNodeNumber(Core& core, Settings& s) {
  if (!s.netUserFile.empty() && s.netUserFile != "NONE" && s.nodeNum == 0) {
    std::optional<std::string> node = core.host.env.Get("NODE");
    if (node && !node->empty()) {
      // The same range as the NODE setting: anything else means no node.
      int64_t n = common::ParseInteger(*node);
      s.nodeNum = n < 0 || n > 99 ? 0 : static_cast<int16_t>(n);
    }
  }
  if (s.nodeNum > 0) {
    core.console.Color(kLightGreen);
    core.console.Print("PCBoard USERNET Node Number");
    core.console.ShowInfoLine(common::NumberText(s.nodeNum));
  }
}

void TopNetworkedConferences(Core& core, HostFiles& files,
                             const ConferenceMaps& maps) {
  for (int n = 0; n < files.confCount; ++n)
    if (maps.Networked(n)) ResetToTop(core, files, n);
}

}  // namespace

AfterHostState OpenHostState(Core& core, HostFiles& files, Settings& settings,
                             const ConferenceMaps& maps,
                             const HostRequest& request) {
  if (!TargetAccepted(core, request)) return AfterHostState::kRefused;
  SettleNodeNumber(core, settings);

  std::string dir = HostFileDirectory(request.cfgFile);
  files.pointerFileName = PointerFileName(dir, request.hostId);
  ReadLifetimeCounter(core, files.lifetime, MsgCountFileName(dir));
  OpenCallerLog(core, files, settings.callerLogPath, settings.nodeNum);
  OpenConferenceTable(core, files, request.confTableName, request.confCount);
  SetUpPointerFile(core, files);

  bool set = request.cmdWord == "SET";
  bool top = request.cmdWord == "TOP";
  if (set) SetPointer(core, files, request.targetConf, request.setMsgNum);
  // A new pointer file starts every networked conference at its newest
  // message, whatever the command: nothing old is sent to the host.
  if (top || files.pointerFileNew) {
    if (!files.pointerFileNew && request.targetConf != -1)
      ResetToTop(core, files, request.targetConf);
    else
      TopNetworkedConferences(core, files, maps);
    core.console.PrintLine();
    settings.ckPointers = 0;
  }
  return top || set ? AfterHostState::kCommandDone : AfterHostState::kGoOn;
}

}  // namespace velt
