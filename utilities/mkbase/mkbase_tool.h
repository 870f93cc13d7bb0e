// velt-mkbase: makes a board's message bases and posts local messages
// into them through velt's own base writer, for the sample board of the
// demo and for tests.
#pragma once

#include <string>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

// Runs the builder on the command-line words; returns the exit status.
int RunMkbase(ToolHost& host, const std::vector<std::string>& words);

}  // namespace utility
