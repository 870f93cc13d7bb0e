// velt-qwklist: lists a QWK mail packet or a reply packet.
#pragma once

#include <string>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

// Runs the tool on the command-line words; returns the exit status.
int RunQwklist(ToolHost& host, const std::vector<std::string>& words);

}  // namespace utility
