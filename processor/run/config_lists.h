// The list keywords: name lists, name-change pairs and per-conference
// switches given as number lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "processor/run/config_values.h"
#include "processor/run/run_state.h"

namespace velt {

// Adds a name entry; a full list overwrites its last slot.
template <size_t N>
void AddNameEntry(NameList<N>& list, std::string_view value) {
  list.names[static_cast<size_t>(list.NextSlot())] = NameEntry(value);
}

// "[*]FIRST,SECOND": replace FIRST by SECOND; with "*" the pair is two-way
// and swapped on export. Without a comma: ConfigValueFailure (code 5).
void AddNameChange(Run& run, std::string_view value);

// Sets `bit` in confFlags of each conference of the number list.
void FlagListedConferences(Run& run, std::string_view value, int16_t bit);

// ANSI: a value beginning with "ALL" flags every conference; anything else
// is a number list.
void FlagAnsiConferences(Run& run, std::string_view value);

}  // namespace velt
