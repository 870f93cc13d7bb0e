// Reading conference entries from the run's open conference table.
#pragma once

#include <cstdint>
#include <string>

#include "conftable/conference_entry.h"

namespace velt {

struct Core;
class HostFiles;

// Opens the conference table `name` of `count` conferences read-only for
// the run.
void OpenConferenceTable(Core& core, HostFiles& files, const std::string& name,
                         int16_t count);

// The entry of local conference n (0 <= n < confCount). A record that the
// file does not hold in full reads as blanks.
conftable::ConferenceEntry ReadConference(HostFiles& files, int conf);

}  // namespace velt
