// An in-process host for the processor's tests: fake clock, keys, screen,
// commands, environment and streams, and the real file system working in a
// fresh temporary directory, where relative names start. The process's
// current directory is never changed, so two of them can live at once.
#pragma once

#include <memory>
#include <string>

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_commands.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/fake_file_system.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_screen.h"
#include "platform/fakes/temp_dir.h"
#include "platform/host.h"
#include "processor/core/core.h"

namespace velt::testing {

class TestHost {
 public:
  explicit TestHost(int screenRows = 25);
  ~TestHost();

  platform::Host& host() { return *host_; }
  // The processor's ground on this host, with screenRows set.
  Core& core() { return *core_; }
  // Makes a fresh one (for example after changing the environment).
  Core& NewCore();

  platform::FakeClock clock;
  platform::FakeKeyboard keyboard;
  platform::FakeScreen screen;
  platform::FakeCommandRunner commands;
  platform::FakeEnvironment env;
  platform::FakeStreams streams;
  // The file system the host uses: the real one, through a forwarding fake
  // that can make chosen operations fail and records every call.
  platform::FakeFileSystem& files() { return *faults_; }

  // The temporary directory (host path, ending in "/").
  const std::string& dir() const { return dir_; }

  // Whole-file helpers on host paths relative to dir().
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // screenRows as start-up would find it on this screen.
  int ScreenRows() const;

 private:
  platform::testing::TempDir temp_;
  std::string dir_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<platform::FakeFileSystem> faults_;
  std::unique_ptr<platform::Host> host_;
  std::unique_ptr<Core> core_;
};

}  // namespace velt::testing
