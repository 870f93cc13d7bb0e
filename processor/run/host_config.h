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

// 1 for Y..., ON; 0 for N..., OFF; 3 otherwise (empty included).
int16_t YesNo(std::string_view value);

}  // namespace velt
