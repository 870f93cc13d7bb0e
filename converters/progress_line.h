// The line shown for each record written: the conference counter, Name,
// MsgBasePath and the two flags, 63 characters in all.
#pragma once

#include <cstdint>
#include <string>

#include "conftable/conference_entry.h"

namespace converters {

// The plain line, as written when standard output is not a terminal:
// " 00000 NAME........ PATH.......................... ECHO   Open ".
std::string ProgressText(int64_t counter, const conftable::ConferenceEntry& e);

// The same line for the window kit's Print, each segment introduced by a
// foreground escape (black, red, black, magenta, black) and ending in "\n".
std::string ProgressPrint(int64_t counter, const conftable::ConferenceEntry& e);

}  // namespace converters
