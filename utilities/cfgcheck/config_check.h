// The check of a host configuration before velt's first run with it: what
// velt would ignore, take otherwise than meant, or stop at, and the
// folders, drives and message bases the configuration and the conference
// table name. Nothing is written, and no RUN= command is run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conftable/conference_entry.h"
#include "utilities/shared/tool_host.h"

namespace utility {

struct ConfigProblem {
  int line = 0;      // the configuration line (from 1); 0 for the whole file
  std::string text;  // what is wrong and what velt does about it
};

struct ConfigCheckInput {
  std::string configText;  // the configuration file's bytes
  // The conference table's records; none when it cannot be read (then
  // nothing that depends on it is checked).
  std::optional<std::vector<conftable::ConferenceEntry>> table;
};

// Every problem, in line order, those of the whole file last.
std::vector<ConfigProblem> CheckConfiguration(ToolHost& host,
                                              const ConfigCheckInput& input);

}  // namespace utility
