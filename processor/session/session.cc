/*
 * Ties the run's shared state to the panel and log functions, which take their data as plain
 * arguments. The callers change the Session's fields, and these wrappers pass on the current
 * values.
 */
#include "processor/session/session.h"

#include "processor/core/core.h"
#include "processor/core/identity.h"
#include "processor/pointers/host_files.h"
#include "processor/routing/configuration.h"

namespace velt {

// The node status file refers to nodeNum inside the settings, so a change by key shows in both,
// and the configuration must outlive the Session.
Session::Session(Core& c, HostFiles& f, Configuration& cfg,
                 MessageBaseWriter& w)
    : core(c),
      files(f),
      config(cfg),
      baseWriter(w),
      node(c, cfg.settings.nodeNum),
      logs(c) {}

std::string ProgramTitle() {
  return std::string(kProgName) + " " + std::string(kVersion);
}

void ShowStatusPanel(Session& s) {
  // Refreshed for every message, the origin shown only when the
  // conference changed: looked up only then.
  std::string_view origin;
  // When the row is not due, the empty origin is passed on.
  if (HostRowDue(s.panel))
    origin = PanelOriginText(s.cmdWord == "IMPORT", s.config.settings.localTags,
                             s.config.settings.hostTags,
                             s.config.maps.confTagIdx, s.panel.loopConf);
  ShowStatusPanel(s.core.console, s.panel, s.counters, s.files.lifetime.count,
                  origin, s.core.screenRows);
}

void ShowPhase(Session& s, std::string_view statusText) {
  // Position and text must be set before the redraw, which reads them from the panel.
  s.panel.loopConf = 0;
  s.panel.statusText = statusText;
  ShowStatusPanel(s);
}

void LogConference(Session& s, int conf, std::string_view name, int32_t count,
                   int32_t originated) {
  LogConferenceOperations(s.logs.settings, s.core.host.clock.Now(), conf, name,
                          count, originated, s.counters, s.logs.state,
                          s.logs.files, s.logs.allMessageLog);
}

}  // namespace velt
