// Reading the host configuration file (key=value lines) into the settings
// and deriving the conference maps, tag lines and work directory.
#pragma once

#include <cstdint>
#include <string_view>

namespace velt {

struct Run;

// Reads run.cfgFile and settles every setting; ends the run on the
// configuration errors that stop it.
void ReadHostConfiguration(Run& run);

// Every setting to its default (reportFile and host tag line 0 from
// hostId) and fresh per-conference tables for confCount.
void SetConfigurationDefaults(Run& run);

// Applies one line of the file. `lineNumber` names the line when its value
// sends the run to the error trap.
void ApplyConfigLine(Run& run, std::string_view line, int lineNumber = 0);

// Applies every line of a configuration file's bytes (CR LF or LF line
// ends, Ctrl-Z ends the text), numbered from 1.
void ApplyConfigText(Run& run, std::string_view bytes);

// 1 for Y..., ON; 0 for N..., OFF; 3 otherwise (empty included).
int16_t YesNo(std::string_view value);

}  // namespace velt
