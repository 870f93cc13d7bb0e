// The check made before the screen is touched: the source must be readable,
// and unless ignore-date is on, a conversion runs only when the source was
// written later than an existing destination.
#pragma once

#include "converters/arguments.h"
#include "converters/program_identity.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace converters {

// Resolves a "%..." source (when the program allows it) from the CONFINFO
// variable and upper-cases both names in `s`. An unusable source (missing,
// unreadable, or no regular file) ends the run with code 4. An existing
// destination that is no regular file, or is the source itself (whatever
// ignore-date says), ends it with code 5, as does an unreadable destination
// time stamp. A source not later than the destination prints the "is older
// than" line on standard output and ends the run with code 0.
void CheckDates(const ProgramIdentity& id, RunSettings& s,
                platform::FileSystem& files, const platform::Environment& env,
                platform::Streams& streams);

}  // namespace converters
