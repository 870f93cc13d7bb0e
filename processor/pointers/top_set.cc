/*
 * Moves one conference's export pointer: each function reads the table entry and the pointer
 * record, works out a new LastMessage from the range of the message base, and writes the record
 * back under the same number. The label is printed before the base is read and the resulting
 * number after it.
 */
#include "processor/pointers/top_set.h"

#include "common/numbers.h"
#include "common/template_format.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/pointer_file.h"
#include "processor/stores/read_base_range.h"

namespace velt {

void ResetToTop(Core& core, HostFiles& files, int conf) {
  conftable::ConferenceEntry entry = ReadConference(files, conf);
  PointerRecord rec = ReadPointerRecord(files, conf);
  core.console.Column(1);
  core.console.Color(kLightMagenta);
  core.console.Print("  Reset " + entry.Name() + " pointer to TOP");
  int32_t high =
      ReadBaseRange(core, entry.TrimmedPath(), BaseRangeEnd::kHighest);
  core.console.ShowInfoLine(
      common::FormatTemplate("######", {static_cast<double>(high)}));
  // A missing base gives -2, which is stored as it is and so means never handled.
  rec.LastMessage = high;
  // Only counters still at -1 become 0; real counts survive the move.
  rec.ZeroNegativeCounters();
  WritePointerRecord(files, conf, rec);
}

void SetPointer(Core& core, HostFiles& files, int conf, double requested) {
  conftable::ConferenceEntry entry = ReadConference(files, conf);
  PointerRecord rec = ReadPointerRecord(files, conf);
  core.console.Color(kLightMagenta);
  core.console.Print("  " + entry.Name() + " pointer reset");
  BaseRange range = ReadBaseRanges(core, entry.TrimmedPath());
  double r = requested;
  double p = range.highest;
  // A negative request counts back from the top: with messages 100 to 250, -10 gives 240. Setting
  // r to the same value keeps the minimum below from changing it.
  if (r < 0) {
    p = range.highest + r;
    r = p;
  }
  // Reached with an empty base or when counting back past the start, as -300 from 250 does. Both
  // values must be cleared, or the minimum below would bring the negative r back.
  if (p < 1) {
    p = 0;
    r = 0;
  }
  // With messages 100 to 250, a request of 500 stays at 250, 120 gives 120, and 5 is first taken
  // as 5 and then raised to 100. The lower bound comes last, so it wins.
  if (p > r) p = r;
  if (p < range.lowest) p = range.lowest;
  // A message number is whole; a fractional request rounds.
  int64_t pointer = common::RoundHalfEven(p);
  core.console.ShowInfoLine(common::NumberText(static_cast<double>(pointer)));
  rec.LastMessage = pointer;
  rec.ZeroNegativeCounters();
  WritePointerRecord(files, conf, rec);
}

}  // namespace velt
