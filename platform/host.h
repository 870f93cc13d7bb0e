// The whole seam to the host, handed down by reference from main.
#pragma once

#include "platform/clock.h"
#include "platform/commands.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace platform {

struct Host {
  FileSystem& files;
  Clock& clock;
  Keyboard& keyboard;
  Screen& screen;
  CommandRunner& commands;
  Environment& env;
  Streams& streams;
};

}  // namespace platform
