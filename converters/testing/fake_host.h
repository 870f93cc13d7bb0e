// A host made of fakes for in-process tests of the converter frame and
// readers: memory file system, fake screen, environment and streams.
#pragma once

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_commands.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/fake_file_system.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_screen.h"
#include "platform/host.h"

namespace converters::testing {

struct FakeHost {
  explicit FakeHost(int rows = 25) : screen(rows) {}

  platform::FakeFileSystem files;
  platform::FakeClock clock;
  platform::FakeKeyboard keyboard;
  platform::FakeScreen screen;
  platform::FakeCommandRunner commands;
  platform::FakeEnvironment env;
  platform::FakeStreams streams;
  platform::Host host{files, clock, keyboard, screen, commands, env, streams};
};

}  // namespace converters::testing
