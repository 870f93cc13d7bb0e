// An in-process host for the processor's tests: fake clock, keys, screen,
// commands, environment and streams, and the real file system working in a
// fresh temporary directory that becomes the current directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_commands.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_screen.h"
#include "platform/fakes/faulty_file_system.h"
#include "platform/host.h"
#include "processor/run/run_state.h"

namespace velt::testing {

class TestHost {
 public:
  explicit TestHost(int screenRows = 25);
  ~TestHost();  // returns to the old directory and removes the temporary one

  platform::Host& host() { return *host_; }
  // A Run on this host, with screenRows set.
  Run& run() { return *run_; }
  // Makes a fresh Run (for example after changing the environment).
  Run& NewRun();

  platform::FakeClock clock;
  platform::FakeKeyboard keyboard;
  platform::FakeScreen screen;
  platform::FakeCommandRunner commands;
  platform::FakeEnvironment env;
  platform::FakeStreams streams;
  // The file system the host uses: the real one, through a forwarding fake
  // that can make chosen operations fail and records every call.
  platform::FaultyFileSystem& files() { return *faults_; }

  // The temporary directory (host path, ending in "/").
  const std::string& dir() const { return dir_; }

  // Whole-file helpers on host paths relative to dir().
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string dir_;
  std::string oldDir_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<platform::FaultyFileSystem> faults_;
  std::unique_ptr<platform::Host> host_;
  std::unique_ptr<Run> run_;
};

}  // namespace velt::testing
