// Reading conference entries from the run's open conference table.
#pragma once

#include "conftable/conference_entry.h"

namespace velt {

struct Run;

// Opens the conference table (Run::confTableName) read-only for the run.
void OpenConferenceTable(Run& run);

// The entry of local conference n (0 <= n < confCount). A record that the
// file does not hold in full reads as blanks.
conftable::ConferenceEntry ReadConference(Run& run, int conf);

}  // namespace velt
