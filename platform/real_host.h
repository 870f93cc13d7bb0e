// The real host: one of each real implementation, owned together, for a
// program's main():
//
//   platform::RealHost real;
//   platform::Host host = real.host();
//
// The screen draws on standard output (a transcript when it is no terminal)
// and is drained before every wait, key read, command and write to the
// standard streams;
// the keyboard reads standard input (only when both are terminals), commands
// get DefaultToolsDirectory() (build/bin/velt -> build/tools) appended to
// PATH.
#pragma once

#include <string>

#include "platform/host.h"
#include "platform/real_clock.h"
#include "platform/real_commands.h"
#include "platform/real_environment.h"
#include "platform/real_files.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_screen.h"

namespace platform {

class RealHost {
 public:
  explicit RealHost(std::string toolsDirectory = DefaultToolsDirectory())
      : files_(env_), commands_(std::move(toolsDirectory)) {
    // The screen writes in large pieces; whatever it holds goes out before
    // the program waits, reads a key or starts a command.
    clock_.BeforeIdle([this] { screen_.Drain(); });
    keyboard_.BeforeRead([this] { screen_.Drain(); });
    commands_.BeforeRun([this] { screen_.Drain(); });
    streams_.BeforeWrite([this] { screen_.Drain(); });
  }

  RealHost(const RealHost&) = delete;
  RealHost& operator=(const RealHost&) = delete;

  Host host() {
    return Host{files_, clock_, keyboard_, screen_, commands_, env_, streams_};
  }

  TerminalScreen& screen() { return screen_; }
  RealFileSystem& files() { return files_; }

 private:
  // Declared in dependency order (files_ reads env_); destroyed in reverse,
  // so the screen gives the terminal back before the keyboard does.
  RealEnvironment env_;
  RealStreams streams_;
  RealFileSystem files_;
  RealClock clock_;
  TerminalKeyboard keyboard_{0, 1};
  TerminalScreen screen_{1};
  RealCommandRunner commands_;
};

}  // namespace platform
