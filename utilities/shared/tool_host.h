// What the sysop tools use of the host: files with DOS names, the
// environment, the standard streams, the shell for the shipped archivers
// and the clock. The tools draw no screen and read no keys.
#pragma once

#include "platform/clock.h"
#include "platform/commands.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/real_clock.h"
#include "platform/real_commands.h"
#include "platform/real_environment.h"
#include "platform/real_files.h"

namespace utility {

struct ToolHost {
  platform::FileSystem& files;
  platform::Environment& env;
  platform::Streams& streams;
  platform::CommandRunner& commands;
  platform::Clock& clock;
};

// The real host for a tool's main(); the archiver commands get the
// shipped tools/ beside bin/ on their PATH, as velt's do.
class RealToolHost {
 public:
  RealToolHost() : files_(env_), commands_(platform::DefaultToolsDirectory()) {}
  RealToolHost(const RealToolHost&) = delete;
  RealToolHost& operator=(const RealToolHost&) = delete;

  ToolHost host() { return {files_, env_, streams_, commands_, clock_}; }

 private:
  platform::RealEnvironment env_;  // first: files_ reads it
  platform::RealStreams streams_;
  platform::RealFileSystem files_;
  platform::RealCommandRunner commands_;
  platform::RealClock clock_;
};

// The exit status of every tool.
inline constexpr int kExitClean = 0;     // nothing wrong found / done
inline constexpr int kExitFindings = 1;  // something wrong found or failed
inline constexpr int kExitTrouble = 2;   // bad command line, input unread

}  // namespace utility
