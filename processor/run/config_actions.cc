#include "processor/run/config_actions.h"

#include <string>

#include "common/fields.h"
#include "platform/files.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/run/config_values.h"
#include "processor/run/run_state.h"
#include "processor/text/scrambled_tag.h"

namespace velt {

namespace {

// NETADMIN and NETNEWS: a conference number, 0 when out of range.
int16_t CheckedConference(Run& run, std::string_view value,
                          std::string_view warning) {
  int16_t conf = NumberValue(value);
  if (conf < 0 || conf > run.confCount) {
    ShowAndLog(run.core, warning, kYellow);
    return 0;
  }
  return conf;
}

}  // namespace

void SetNetTagChar(Run& run, std::string_view value) {
  std::string c = FirstNonBlank(value);
  run.config.settings.netTagChar = c.empty() ? "@" : c;
}

void SetReplyProcess(Run& run, std::string_view value) {
  std::string c = FirstNonBlank(UpperValue(value));
  run.config.settings.replyProcess = c.empty() ? "N" : c;
}

void SetSendPrivate(Run& run, std::string_view value) {
  // A one-character setting: a leading blank is the character.
  run.config.settings.sendPrivate =
      common::PadRight(UpperValue(value.substr(0, 1)), 1);
}

void SetNodeNumber(Run& run, std::string_view value) {
  int16_t node = NumberValue(value);
  run.config.settings.nodeNum = (node < 0 || node > 99) ? int16_t{0} : node;
}

void SetQwkPath(Run& run, std::string_view value) {
  std::string path = UpperValue(value);
  if (size_t semi = path.find(';'); semi != std::string::npos)
    path.resize(semi);
  run.config.settings.qwkPath = path;
}

void SetArchive(Run& run, std::string_view value) {
  if (UpperValue(value).substr(0, 1) == "E")
    run.config.settings.archiveExternal = 1;
}

void SetRepDir(Run& run, std::string_view value) {
  std::string dir = UpperTrimmed(value);
  if (!common::EndsWithSeparator(dir)) dir += '\\';
  run.config.settings.repDir = dir;
}

void SetNetAdminConf(Run& run, std::string_view value) {
  run.config.settings.netAdminConf =
      CheckedConference(run, value, "  Invalid NetAdmin in cfg");
}

void SetNetNewsConf(Run& run, std::string_view value) {
  run.config.settings.netNewsConf =
      CheckedConference(run, value, "  Invalid NetNEWS in cfg");
}

void SetNetAdminId(Run& run, std::string_view value) {
  run.config.settings.netAdminId = common::PadRight(UpperTrimmed(value), 25);
}

void SetNetUserFile(Run& run, std::string_view value) {
  std::string name = UpperValue(value);
  if (name.empty()) name = "NONE";
  run.config.settings.netUserFile = name;
  if (name != "NONE" && !FileExists(run.core, name)) {
    run.core.console.Color(kLightCyan);
    run.core.console.PrintLine("  Invalid NETUSER= in config file - " + name);
  }
  run.core.console.Color(kLightGreen);
}

void SetTcanTag(Run& run, std::string_view value) {
  run.config.settings.tcanTag = common::Trim(value);
}

void RunConfigCommand(Run& run, std::string_view value) {
  // Running the sysop's own command line is the keyword's purpose, so it
  // goes to the command interpreter as written; its exit status is not
  // looked at, only a command that could not be started at all.
  if (run.core.host.commands.Run(std::string(value)) == -1)
    throw ConfigValueFailure{platform::kOutOfMemory};
}

// The key is given as hexadecimal digits so that any byte, blanks
// included, can be written; a value that is not a whole key leaves FIXZK
// without one, so it repairs nothing.
void SetScrambleKey(Run& run, std::string_view value) {
  std::optional<std::string> key = ParseScrambleKey(value);
  run.config.settings.zkKey = key ? *key : std::string();
  if (!key) ShowAndLog(run.core, "  Invalid ZKKEY in cfg", kYellow);
}

}  // namespace velt
