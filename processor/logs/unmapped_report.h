// HOSTID.UNM, beside the pointer file: the host conferences an import met
// that no CONVERT= line maps, each with its count of messages passed over,
// its name where the packet's CONTROL.DAT gives one, and a line ready to
// paste into the host configuration. Written at the end of a run that met
// such a conference, for all its packets together; a run that met none
// leaves the file as it was (its header says when it was written).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace velt {

struct UnmappedConference {
  int64_t messages = 0;
  std::string name;  // "" when no CONTROL.DAT named it
};

// By host conference number.
using UnmappedConferences = std::map<int, UnmappedConference>;

// The report, lines ending in CR LF. `freeLocals` are the local
// conferences of the board that no CONVERT= uses, lowest first: the
// host conferences get them in turn, one each.
std::string UnmappedReport(std::string_view hostId,
                           const platform::DateTime& now,
                           const UnmappedConferences& conferences,
                           std::span<const int> freeLocals);

}  // namespace velt
