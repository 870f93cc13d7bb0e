#include "processor/run/processing_screen.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/logs/conference_ops_log.h"
#include "processor/run/run_state.h"
#include "processor/text/flag_display.h"

namespace velt {

namespace {

constexpr int kStatusBoxTop = 9;
constexpr int kStatusBoxBottom = 12;
constexpr int kMessageBoxTop = 13;
constexpr int kProcessingColumn = 28;

// Remembers today's name for the logs; the weekday log of tomorrow goes,
// so that each weekday's log holds one week.
void SettleDay(Run& run) {
  int weekday = run.core.host.clock.Now().weekday;
  if (weekday < 0 || weekday > 6) weekday = 0;
  run.session.logs.settings.dayName = run.dayNames[weekday];
  DeleteFile(run.core, WeekdayLogName(run.dayNames[weekday + 1]));
}

}  // namespace

void DrawProcessingScreen(Run& run) {
  Core& core = run.core;
  Console& c = core.console;
  c.Color(kGreen);
  SettleDay(run);
  c.Window(1, core.screenRows);
  ShowBanner(c);
  c.Colors(kDarkGrey, kLightGrey);
  DrawBox(c, kStatusBoxTop, kStatusBoxBottom);
  c.Colors(kLightGrey, kBlue);
  DrawBox(c, kMessageBoxTop, core.screenRows);
  c.Color(kLightMagenta);
  c.Locate(core.screenRows - 3, kProcessingColumn);
  c.Print("Processing " + run.hostId + " Mail...");
  c.Colors(kLightGrey, kBlack);
  ShowFlagsLegend(c);
  // The box was drawn anew: the next message shows the speed again.
  run.session.shownSpeedMode = 0;
  ShowPhase(run.session, "Working...");
}

}  // namespace velt
