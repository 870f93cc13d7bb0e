// velt-msgbase: lists a PCBoard message base and checks it with its index.
#pragma once

#include <string>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

// Runs the tool on the command-line words; returns the exit status.
int RunMsgbase(ToolHost& host, const std::vector<std::string>& words);

}  // namespace utility
