// velt-testhub: a QWK hub for the tests and the demo, which turns the
// reply packets of a small network's boards into mail packets for the
// other boards.
#pragma once

#include <string>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

// Runs the hub on the command-line words; returns the exit status.
int RunTesthub(ToolHost& host, const std::vector<std::string>& words);

}  // namespace utility
