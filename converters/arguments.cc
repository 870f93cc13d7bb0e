#include "converters/arguments.h"

#include "common/fields.h"
#include "converters/converter_exit.h"
#include "converters/help_text.h"

namespace converters {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '/'; }

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[noreturn]] void Help(const ProgramIdentity& id, platform::Streams& streams) {
  streams.Out(HelpText(id));
  throw ConverterExit{kExitOk, {}};
}

// What a Linux user tries first. Looked for before anything else is read,
// the option variable included, so that it works whatever that holds.
void AnswerHelpOrVersion(const ProgramIdentity& id,
                         const std::vector<std::string>& args,
                         platform::Streams& streams) {
  for (const std::string& arg : args) {
    if (arg == "--help") Help(id, streams);
    if (arg == "--version") {
      streams.Out(std::string(id.name) + " " + std::string(id.version) + "\n");
      throw ConverterExit{kExitOk, {}};
    }
  }
}

// "-" or "/" starts a switch group, except that an argument holding a
// second "/" is a Linux path ("/srv/bbs/CNAMES"); /i and /m stay switches.
bool IsSwitchGroup(const std::string& arg) {
  if (arg.empty()) return false;
  if (arg[0] == '-') return true;
  return arg[0] == '/' && arg.find('/', 1) == std::string::npos;
}

// One argument beginning with "-" or "/". At least one letter is taken, so
// a lone "-" (or "-m-") ends on the empty rest of the argument.
void SwitchGroup(const ProgramIdentity& id, const std::string& arg,
                 bool cgaDisplay, RunSettings& s, platform::Streams& streams) {
  size_t i = 1;
  do {
    while (i < arg.size() && IsSeparator(arg[i])) ++i;
    char c = i < arg.size() ? Lower(arg[i]) : '\0';
    switch (c) {
      case '?':
      case 'h':
        Help(id, streams);
      case 'c':
        if (cgaDisplay) {
          s.cgaSnow = true;
          s.biosOutput = false;
        }
        break;
      case 'b':
        s.biosOutput = true;
        s.cgaSnow = false;
        break;
      case 'i':
        s.ignoreDate = true;
        break;
      case 'm':
        s.monochrome = true;
        break;
      default:
        streams.Out(HelpText(id));
        Fail(kExitSwitch, i < arg.size() ? arg.substr(i) : std::string());
    }
    ++i;
  } while (i < arg.size());
}

}  // namespace

RunSettings ProcessArguments(const ProgramIdentity& id,
                             const std::vector<std::string>& args,
                             const std::optional<std::string>& optionValue,
                             bool cgaDisplay, platform::Streams& streams) {
  AnswerHelpOrVersion(id, args, streams);
  if (args.empty()) Help(id, streams);
  std::vector<std::string> all;
  if (optionValue) all.push_back(*optionValue);
  all.insert(all.end(), args.begin(), args.end());

  RunSettings s;
  for (const std::string& arg : all) {
    std::string upper = common::Upper(arg);
    if (upper == "HELP" || upper == "?") Help(id, streams);
    if (IsSwitchGroup(arg)) {
      SwitchGroup(id, arg, cgaDisplay, s, streams);
      continue;
    }
    std::string name = arg.substr(0, std::min(arg.size(), kMaxNameLength));
    if (s.source.empty())
      s.source = name;
    else
      s.destination = name;
  }
  return s;
}

}  // namespace converters
