/*
 * Builds archiver commands in two forms, one to show and one for the shell, then runs them and
 * shows their output. A caller chains the ArchiverCommand methods in command-line order, ending
 * with OutputTo, and passes the result with the same log name to RunArchiver.
 */
#include "processor/session/archiver.h"

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/logs/status_panel.h"

namespace velt {

namespace {

constexpr size_t kCommandWidth = 76;

// The host path of a DOS name; a failure (a drive without its DOSDRIVE_x)
// goes to the error trap.
std::string HostPathOf(Core& core, const std::string& dosName) {
  std::string path;
  // Retries until the lookup succeeds or the trap abandons it; the attempt number tells the trap
  // how many failures came before.
  for (int attempt = 0;; ++attempt) {
    platform::Status st = core.host.files.HostPath(dosName, &path);
    if (st.ok() || core.trap.HandleFailure(st, attempt) == TrapAction::kAbandon)
      return path;
  }
}

}  // namespace

ArchiverCommand& ArchiverCommand::Text(std::string_view text) {
  builder_.Text(text);
  return *this;
}

ArchiverCommand& ArchiverCommand::Member(std::string_view name) {
  builder_.Word(name);
  return *this;
}

ArchiverCommand& ArchiverCommand::File(const std::string& dosName) {
  // An empty name skips the lookup, so it cannot raise an error.
  builder_.File(dosName,
                dosName.empty() ? std::string() : HostPathOf(core_, dosName));
  return *this;
}

ArchiverCommand& ArchiverCommand::OutputTo(const std::string& logName) {
  Text(" >");
  File(logName);
  // Must follow the file name: 2>&1 copies standard output's target, which is the log only once
  // the redirection before it has taken effect.
  builder_.ShellOnly(" 2>&1 </dev/null");
  return *this;
}

void RunArchiver(Core& core, const platform::Command& command,
                 const std::string& logName) {
  Console& c = core.console;
  // The window ends at the row being printed on, so that ending the line scrolls the message area
  // and leaves the rows below alone.
  c.Window(kMessageAreaTop, core.screenRows - 1);
  c.Locate(core.screenRows - 1, 2);
  c.Colors(kYellow, kBlue);
  c.PrintLine(common::PadRight(command.shown, kCommandWidth));
  RedrawWindowSides(core);
  // The operator sees the command while it runs.
  core.host.screen.Flush();
  core.host.commands.Run(command);
  ShowArchiverLog(core, logName);
}

void ShowArchiverLog(Core& core, const std::string& name) {
  if (!FileExists(core, name)) return;
  Console& c = core.console;
  for (const std::string& line : ReadTextLines(core, name)) {
    c.Locate(core.screenRows - 1, 3);
    c.Colors(kCyan, kBlue);
    c.PrintLine(common::PadRight(line, kCommandWidth));
    // Scrolling moves the side borders too, hence the redraw after each line.
    RedrawWindowSides(core);
  }
  c.Locate(core.screenRows - 1, 3);
  c.PrintLine();
  RedrawWindowSides(core);
}

}  // namespace velt
