/*
 * Compares each networked conference's stored pointer with the message range of its base and
 * rewrites the records that fall outside. The conference entry supplies the base's path,
 * ReadBaseRanges its limits, and Reset logs, shows and stores the correction. The conference table
 * and the pointer file must be open first.
 */
#include "processor/pointers/check_pointers.h"

#include <string>

#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/pointer_file.h"
#include "processor/routing/conference_maps.h"
#include "processor/stores/read_base_range.h"

namespace velt {

namespace {

// Changes the caller's record and writes it back whole, so positive counters survive: -1, 3, -1
// becomes 0, 3, 0.
void Reset(Core& core, HostFiles& files, std::string_view hostId, int conf,
           PointerRecord& rec, int64_t pointer, const std::string& name,
           const char* which) {
  AppendErrorLog(core, "  " + std::string(hostId) + " Reset " + which +
                           " pointer " + name);
  core.console.Color(kYellow);
  core.console.PrintLine(" RESET " + name);
  core.console.Color(kLightGreen);
  rec.LastMessage = pointer;
  rec.ZeroNegativeCounters();
  WritePointerRecord(files, conf, rec);
}

}  // namespace

void CheckPointers(Core& core, HostFiles& files, const ConferenceMaps& maps,
                   std::string_view hostId) {
  core.console.Color(kLightGreen);
  core.console.Print("Checking pointers against message bases");
  // Both limits matter: maxLocal ends the exchanged range, and ReadConference accepts only numbers
  // below confCount.
  for (int n = 0; n <= maps.maxLocal && n < files.confCount; ++n) {
    if (!maps.Networked(n)) continue;
    conftable::ConferenceEntry entry = ReadConference(files, n);
    PointerRecord rec = ReadPointerRecord(files, n);
    int64_t p = rec.LastMessage;
    core.console.Color(kLightGreen);
    core.console.ShowInfo(entry.Name());
    BaseRange range = ReadBaseRanges(core, entry.TrimmedPath());
    // A base that cannot be read says nothing about the pointer; moving it
    // to -2 would send the whole base again once the base is back.
    if (range.highest == -2) continue;
    // For a base holding 100 to 250, a pointer of -2 moves to 100 but one of 50 moves to 250.
    if (p < range.lowest)
      Reset(core, files, hostId, n, rec, p < 1 ? range.lowest : range.highest,
            entry.Name(), "low");
    else if (p > range.highest)
      Reset(core, files, hostId, n, rec, range.highest, entry.Name(), "high");
  }
  core.console.PrintLine();
}

}  // namespace velt
