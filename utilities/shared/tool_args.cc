/*
 * Splits a tool's command line into flags, values and operands, and turns mistakes into one
 * message and an exit status. ParseToolArgs only records what it finds and prints nothing;
 * StartTool runs it, then decides between help, a usage error and going on. Error text reaches the
 * terminal through ToolError, which cleans it line by line.
 */
#include "utilities/shared/tool_args.h"

#include "platform/cp437.h"

namespace utility {

std::string ToolArgs::Value(const std::string& name,
                            const std::string& otherwise) const {
  auto it = values.find(name);
  return it == values.end() ? otherwise : it->second;
}

ToolArgs ParseToolArgs(const std::vector<std::string>& words,
                       const std::set<std::string>& flagNames,
                       const std::set<std::string>& valueNames) {
  ToolArgs args;
  bool options = true;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A lone "-" is an operand, and so is every word after "--", even one that begins with a dash.
    if (!options || w.size() < 2 || w[0] != '-') {
      args.operands.push_back(w);
    } else if (w == "--") {
      options = false;
    } else if (w == "--help" || w == "-h") {
      args.help = true;
    } else if (flagNames.count(w)) {
      args.flags.insert(w);
    } else if (valueNames.count(w)) {
      if (i + 1 == words.size()) {
        args.error = w + " needs a value";
        return args;
      }
      // The next word is taken whatever it looks like: "--hub --keep" makes "--keep" the value. A
      // repeated option keeps its last value.
      args.values[w] = words[++i];
    } else {
      args.error = "unknown option " + w;
      return args;
    }
  }
  return args;
}

std::optional<int> StartTool(ToolHost& host, const ToolUsage& usage,
                             const std::vector<std::string>& words,
                             ToolArgs* args) {
  *args = ParseToolArgs(words, usage.flags, usage.values);
  // Help is tested before the error, so "--help --bad" shows the help; "--bad --help" is a usage
  // error, because parsing stops at the first unknown option.
  if (args->help) {
    host.streams.Out(usage.help);
    return kExitClean;
  }
  // The count 0 means one or more here, so a tool without operands must use kAnyOperands and check
  // for itself.
  bool counted =
      usage.operands == kAnyOperands ||
      (usage.operands == 0 ? !args->operands.empty()
                           : args->operands.size() == usage.operands);
  // A parse error keeps its own message, as the operands may be incomplete after it.
  if (args->error.empty() && !counted) args->error = usage.operandsWanted;
  if (!args->error.empty()) return UsageError(host, usage.name, args->error);
  return std::nullopt;
}

int UsageError(ToolHost& host, const std::string& tool,
               const std::string& what) {
  ToolError(host, tool, what + " (" + tool + " --help shows how)");
  return kExitTrouble;
}

void ToolError(ToolHost& host, const std::string& tool,
               const std::string& text) {
  // Line by line, so that an archiver's output keeps its lines.
  std::string shown;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    shown += platform::HarmlessText(text.substr(start, end - start)) + "\n";
  // The last piece has no line end of its own; text without any newline skips the loop and is
  // handled here alone.
  shown += platform::HarmlessText(text.substr(start));
  host.streams.Err(tool + ": " + shown + "\n");
}

std::vector<std::string> Words(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace utility
