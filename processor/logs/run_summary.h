// The summary of the run's counters, printed in the message area after
// the export or import drivers' conference loop.
#pragma once

#include <functional>
#include <string_view>

#include "processor/core/console.h"
#include "processor/logs/run_counters.h"

namespace velt {

// Prints the summary lines at the bottom of the message area (rows 14 to
// screenRows - 1), each followed by `redrawSides`, the message window's
// side-bar redraw (which leaves light grey on blue and the cursor at column
// 2 of the bottom row). Then sets skippedCount.
void ShowRunSummary(Console& console, RunCounters& counters,
                    std::string_view cmdWord, int screenRows,
                    const std::function<void()>& redrawSides);

}  // namespace velt
