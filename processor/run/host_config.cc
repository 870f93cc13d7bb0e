/*
 * Builds a run's configuration in a fixed order: defaults, the lines of the file, then the checks
 * and derived values that need every line to have been read. A missing sysop name throws RunEnd
 * before the tag lines, maps and work directory are settled.
 */
#include "processor/run/host_config.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/run_end.h"
#include "processor/core/shared_file.h"
#include "processor/run/conference_maps.h"
#include "processor/run/old_reply_pause.h"
#include "processor/run/run_state.h"
#include "processor/run/tag_lines.h"
#include "processor/run/work_directory.h"

namespace velt {

void SetConfigurationDefaults(Run& run) {
  run.config.settings = Settings{};
  run.config.settings.hostTags[0] = run.hostId;
  run.config.settings.reportFile = run.hostId + ".RPT";

  // A negative confCount counts as 0. The extra entry gives the number confCount itself a place:
  // with confCount 10 the tables cover 0..10.
  size_t entries =
      static_cast<size_t>(run.confCount < 0 ? 0 : run.confCount) + 1;
  run.config.maps.confMap.assign(entries, -1);
  run.config.maps.confTagIdx.assign(entries, 0);
  run.config.maps.confFlags.assign(entries, 0);
  run.config.maps.maxLocal = 0;
  run.config.maps.maxHost = 0;
  run.config.names.nameFrom = {};
  run.config.names.nameTo = {};
  run.config.names.tcanNames = {};
  run.config.names.privateUsers = {};
  run.config.names.toCanNames = {};
  run.config.names.fromCanNames = {};
}

void ReadHostConfiguration(Run& run) {
  SetConfigurationDefaults(run);

  ApplyConfigText(run, ReadWholeFile(run.core, run.cfgFile));

  if (run.config.settings.checkRep == 1) OldReplyPause(run);
  run.core.console.PrintLine();

  if (run.config.settings.localSysop.empty() ||
      run.config.settings.hostSysop.empty()) {
    ShowAndLog(run.core, "Missing SYSOP= or HOSTSYSOP= in CFG!", kLightRed);
    throw RunEnd{0};
  }
  FinishTagLines(run);
  BuildConferenceMaps(run);
  // Without a node status file the node number falls back to 0, so NODE=5 has no effect unless
  // NETUSER= names a file.
  if (run.config.settings.netUserFile.empty() ||
      run.config.settings.netUserFile == "NONE") {
    run.config.settings.netUserFile = "NONE";
    run.config.settings.nodeNum = 0;
  }
  SettleWorkDirectory(run);
}

}  // namespace velt
