#include "processor/run/host_config.h"

#include <string>

#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/console/shared_file.h"
#include "processor/pointers/host_state.h"
#include "processor/run/conference_maps.h"
#include "processor/run/old_reply_pause.h"
#include "processor/run/run_end.h"
#include "processor/run/run_state.h"
#include "processor/run/tag_lines.h"
#include "processor/run/work_directory.h"

namespace velt {

void SetConfigurationDefaults(Run& run) {
  run.settings = Settings{};
  run.settings.hostTags[0] = run.hostId;
  run.settings.reportFile = run.hostId + ".RPT";

  size_t entries =
      static_cast<size_t>(run.confCount < 0 ? 0 : run.confCount) + 1;
  run.confMap.assign(entries, -1);
  run.confTagIdx.assign(entries, 0);
  run.confFlags.assign(entries, 0);
  run.maxLocal = 0;
  run.maxHost = 0;
  run.nameFrom = {};
  run.nameTo = {};
  run.tcanNames = {};
  run.privateUsers = {};
  run.toCanNames = {};
  run.fromCanNames = {};
}

void LoadHostConfiguration(Run& run) {
  SetConfigurationDefaults(run);

  ApplyConfigText(run, ReadWholeFile(run, run.cfgFile));

  if (run.settings.checkRep == 1) OldReplyPause(run);
  run.console.PrintLine();

  if (run.settings.localSysop.empty() || run.settings.hostSysop.empty()) {
    ShowAndLog(run, "Missing SYSOP= or HOSTSYSOP= in CFG!", kLightRed);
    throw RunEnd{0};
  }
  FinishTagLines(run);
  BuildConferenceMaps(run);
  if (run.settings.netUserFile.empty() || run.settings.netUserFile == "NONE") {
    run.settings.netUserFile = "NONE";
    run.settings.nodeNum = 0;
  }
  SettleWorkDirectory(run);
}

void ReadHostConfiguration(Run& run) {
  LoadHostConfiguration(run);
  OpenHostState(run);
}

}  // namespace velt
