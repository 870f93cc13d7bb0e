/*
 * Shows the closing steps of a run: the log step reuses the status panel, set to conference 0, and
 * the done line leaves the panel's window for the whole screen.
 */
#include "processor/logs/write_logs.h"

#include <string>

#include "processor/core/colours.h"

namespace velt {

void ShowLogStep(Console& console, StatusPanel& panel,
                 const RunCounters& counters, int32_t lifetimeCount,
                 std::string_view originText, int screenRows,
                 std::string_view statusText, bool blankName) {
  // Row 11 is redrawn only if the panel last showed another conference; a second log step leaves
  // it as it is.
  panel.loopConf = 0;
  panel.hostConfShown = 0;
  if (blankName) panel.confName.clear();
  panel.statusText = statusText;
  ShowStatusPanel(console, panel, counters, lifetimeCount, originText,
                  screenRows);
}

void ShowDoneLine(Console& console, int screenRows, std::string_view exeName,
                  std::string_view cmdWord, std::string_view hostId) {
  console.Window(1, screenRows);
  console.Locate(screenRows, 1);
  console.Colors(kYellow, kBlack);
  // From the bottom row, each line end scrolls the screen. The text's own line end then lifts it
  // to screenRows - 1.
  console.PrintLine();
  console.PrintLine();
  console.PrintLine(std::string(exeName) + " " + std::string(cmdWord) + " " +
                    std::string(hostId) + " done.");
}

}  // namespace velt
