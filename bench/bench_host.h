// A host for the benchmarks: the real file system working in a fresh
// temporary directory (where relative names start), a
// screen grid that keeps no record of what was written, and fakes for the
// clock, keys, commands and environment. Unlike the tests' host nothing
// here grows with the work done, so a long run measures only the code.
//
// The directory is made under the system's temporary directory: set
// TMPDIR=/dev/shm to take the disk out of the numbers.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_commands.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/temp_dir.h"
#include "platform/grid_screen.h"
#include "platform/host.h"

namespace velt::bench {

// Streams that drop what they are given.
class NullStreams : public platform::Streams {
 public:
  void Out(std::string_view) override {}
  void Err(std::string_view) override {}
};

class BenchHost {
 public:
  BenchHost();
  ~BenchHost();  // the temporary directory removed

  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  platform::Host& host() { return *host_; }
  platform::FileSystem& files() { return *files_; }

  // Waits until the directories just written count as settled for the
  // file layer's memory of case-insensitive matches, as a board's
  // directories are when velt runs (a second or two).
  static void LeaveDirectoriesAlone();

  // Whole-file helpers on host paths relative to the directory.
  void WriteFile(const std::string& name, std::string_view bytes);
  std::string ReadFile(const std::string& name) const;

  platform::FakeClock clock;
  platform::FakeKeyboard keyboard;
  platform::GridScreen screen{25};
  platform::FakeCommandRunner commands;
  platform::FakeEnvironment env;
  NullStreams streams;

 private:
  platform::testing::TempDir temp_;
  std::string dir_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<platform::Host> host_;
};

// A descriptor open for writing on the null device, for the screen
// benchmarks; closed with CloseNullDevice.
int OpenNullDevice();
void CloseNullDevice(int fd);

}  // namespace velt::bench
