// The ground every room of the processor stands on: the host, the console,
// the error trap and the second the pauses last noted. Made once per run
// (by the top room) and handed down by reference.
#pragma once

#include "platform/host.h"
#include "processor/core/console.h"
#include "processor/core/drive_notices.h"
#include "processor/core/error_trap.h"
#include "processor/core/second_wait.h"

namespace velt {

struct Core {
  explicit Core(platform::Host& h)
      : host(h), console(h.screen), trap(*this), driveNotices(h.files) {}
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  platform::Host& host;
  Console console;
  ErrorTrap trap;
  // Unset DOSDRIVE_x variables met, until the trap or the run's end tells
  // them.
  DriveNotices driveNotices;
  // The text screen's height: 25, 43 or 50.
  int screenRows = 25;
  // Shared by every pause of the run, so that each counts on from the
  // second the one before it last noted.
  NotedSecond pauseSecond;
};

}  // namespace velt
