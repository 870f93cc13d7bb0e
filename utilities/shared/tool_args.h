// The command line of a tool: options beginning with "--" (some taking the
// next word as their value), then the operands. "--help" and "-h" are
// always known; "--" ends the options.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

struct ToolArgs {
  bool help = false;
  std::set<std::string> flags;                // "--text" given
  std::map<std::string, std::string> values;  // "--table NAME"
  std::vector<std::string> operands;
  std::string error;  // what is wrong with the command line; "" when fine

  bool Flag(const std::string& name) const { return flags.count(name) > 0; }
  std::string Value(const std::string& name,
                    const std::string& otherwise = {}) const;
};

ToolArgs ParseToolArgs(const std::vector<std::string>& words,
                       const std::set<std::string>& flagNames,
                       const std::set<std::string>& valueNames = {});

// ToolUsage::operands for a tool that takes none, one or more.
inline constexpr size_t kAnyOperands = static_cast<size_t>(-1);

// What a tool's command line holds.
struct ToolUsage {
  std::string name;  // "velt-msgbase"
  const char* help;  // shown for --help
  std::set<std::string> flags;
  std::set<std::string> values;
  size_t operands = 1;  // exactly this many; 0 for one or more; kAnyOperands
  std::string operandsWanted;  // what to say otherwise: "name one base"
};

// Parses the words into *args. Returns the exit status when the tool ends
// here: its help shown (0), or the command line wrong and said so (2);
// nothing when it goes on.
std::optional<int> StartTool(ToolHost& host, const ToolUsage& usage,
                             const std::vector<std::string>& words,
                             ToolArgs* args);

// Says on standard error what is wrong with the command line and returns
// the exit status for it (2).
int UsageError(ToolHost& host, const std::string& tool,
               const std::string& what);

// "tool: text" on standard error, the text made harmless.
void ToolError(ToolHost& host, const std::string& tool,
               const std::string& text);

// argv[1..argc-1] as words.
std::vector<std::string> Words(int argc, char** argv);

}  // namespace utility
