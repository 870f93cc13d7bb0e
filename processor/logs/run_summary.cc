/*
 * Prints the run's counters in the message area through one helper that fills a template, prints
 * the line and has the sides redrawn. The redraw callback sets its own colours and cursor, so each
 * line starts from the state that callback left.
 */
#include "processor/logs/run_summary.h"

#include <string>

#include "common/template_format.h"
#include "processor/core/colours.h"
#include "processor/logs/status_panel.h"

namespace velt {

void ShowRunSummary(Console& console, RunCounters& counters,
                    std::string_view cmdWord, int screenRows,
                    const std::function<void()>& redrawSides) {
  auto line = [&](std::string_view tmpl, common::TemplateValue count) {
    console.PrintLine(
        common::FormatTemplate(tmpl, {count, std::string(cmdWord)}));
    redrawSides();
  };
  auto n = [](int64_t v) { return static_cast<double>(v); };

  console.Window(kMessageAreaTop, screenRows - 1);
  redrawSides();
  console.Colors(kBrightWhite, kBlue);
  console.PrintLine("        --------");
  redrawSides();
  // Set again because the redraw just above changed the colours; without it the first count line
  // would lose its bright white.
  console.Colors(kBrightWhite, kBlue);
  line("         ###### Messages for &", n(counters.runTotal));
  // The rest in the colour the side-bar redraw leaves.
  line("         ###### Tagged", n(counters.taggedCount));
  // Widened to 64 bits before the subtraction; 42 in the run and 40 tagged print 2.
  line("         ###### Not tagged",
       n(int64_t{counters.runTotal} - counters.taggedCount));
  line("         ###### Non-echo", n(counters.nonEchoCount));
  line("         ###### Host skipped", n(counters.hostSkippedCount));
  line("         ###### ZK taglines", n(counters.zkTagCount));
  counters.skippedCount = counters.nonEchoCount + counters.hostSkippedCount;
}

}  // namespace velt
