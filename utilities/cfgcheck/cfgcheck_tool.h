// velt-cfgcheck: checks a host configuration before velt's first run.
#pragma once

#include <string>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

// Runs the tool on the command-line words; returns the exit status.
int RunCfgcheck(ToolHost& host, const std::vector<std::string>& words);

}  // namespace utility
