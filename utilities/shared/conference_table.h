// The conference table the way velt finds and reads it, for the tools
// that look at a board's conferences.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conftable/conference_entry.h"
#include "utilities/shared/tool_host.h"

namespace utility {

// The table's name: `given` when not empty, else the file the VELTCONF
// variable names (a folder when it ends in \ or /), else VELTCONF in the
// current folder.
std::string TableName(ToolHost& host, const std::string& given);

// The table's records (a last partial one blank-filled); none, with *why,
// when velt could not use it.
std::optional<std::vector<conftable::ConferenceEntry>> ReadTable(
    ToolHost& host, const std::string& name, std::string* why);

}  // namespace utility
