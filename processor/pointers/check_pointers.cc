#include "processor/pointers/check_pointers.h"

#include <string>

#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/pointer_file.h"
#include "processor/run/run_state.h"
#include "processor/stores/read_base_range.h"

namespace velt {

namespace {

void Reset(Run& run, int conf, PointerRecord& rec, int64_t pointer,
           const std::string& name, const char* which) {
  AppendErrorLog(run,
                 "  " + run.hostId + " Reset " + which + " pointer " + name);
  run.console.Color(kYellow);
  run.console.PrintLine(" RESET " + name);
  run.console.Color(kLightGreen);
  rec.LastMessage = pointer;
  rec.ZeroNegativeCounters();
  WritePointerRecord(run, conf, rec);
}

}  // namespace

void CheckPointers(Run& run) {
  run.console.Color(kLightGreen);
  run.console.Print("Checking pointers against message bases");
  for (int n = 0; n <= run.maxLocal && n < run.confCount; ++n) {
    if (n >= static_cast<int>(run.confMap.size()) || run.confMap[n] < 0)
      continue;
    conftable::ConferenceEntry entry = ReadConference(run, n);
    PointerRecord rec = ReadPointerRecord(run, n);
    int64_t p = rec.LastMessage;
    run.console.Color(kLightGreen);
    run.console.Column(45);
    run.console.Print("[" + entry.Name() + "]");
    BaseRange range = ReadBaseRanges(run, entry.TrimmedPath());
    // A base that cannot be read says nothing about the pointer; moving it
    // to -2 would send the whole base again once the base is back.
    if (range.highest == -2) continue;
    if (p < range.lowest)
      Reset(run, n, rec, p < 1 ? range.lowest : range.highest, entry.Name(),
            "low");
    else if (p > range.highest)
      Reset(run, n, rec, range.highest, entry.Name(), "high");
  }
  run.console.PrintLine();
}

}  // namespace velt
