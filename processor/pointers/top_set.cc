#include "processor/pointers/top_set.h"

#include "common/numbers.h"
#include "common/template_format.h"
#include "processor/console/colours.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/pointer_file.h"
#include "processor/run/run_state.h"
#include "processor/stores/read_base_range.h"

namespace velt {

void ResetToTop(Run& run, int conf) {
  conftable::ConferenceEntry entry = ReadConference(run, conf);
  PointerRecord rec = ReadPointerRecord(run, conf);
  run.console.Column(1);
  run.console.Color(kLightMagenta);
  run.console.Print("  Reset " + entry.Name() + " pointer to TOP");
  int32_t high =
      ReadBaseRange(run, entry.TrimmedPath(), BaseRangeEnd::kHighest);
  run.console.Column(45);
  run.console.PrintLine(
      common::FormatTemplate("[######]", {static_cast<double>(high)}));
  rec.LastMessage = high;
  rec.ZeroNegativeCounters();
  WritePointerRecord(run, conf, rec);
}

void SetPointer(Run& run, int conf, double requested) {
  conftable::ConferenceEntry entry = ReadConference(run, conf);
  PointerRecord rec = ReadPointerRecord(run, conf);
  run.console.Color(kLightMagenta);
  run.console.Print("  " + entry.Name() + " pointer reset");
  BaseRange range = ReadBaseRanges(run, entry.TrimmedPath());
  double r = requested;
  double p = range.highest;
  if (r < 0) {
    p = range.highest + r;
    r = p;
  }
  if (p < 1) {
    p = 0;
    r = 0;
  }
  if (p > r) p = r;
  if (p < range.lowest) p = range.lowest;
  // A message number is whole; a fractional request rounds.
  int64_t pointer = common::RoundHalfEven(p);
  run.console.Column(45);
  run.console.PrintLine("[" + common::NumberText(static_cast<double>(pointer)) +
                        "]");
  rec.LastMessage = pointer;
  rec.ZeroNegativeCounters();
  WritePointerRecord(run, conf, rec);
}

}  // namespace velt
