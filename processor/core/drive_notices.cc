/*
 * Collects notices about unmapped drives while file operations run, and tells them later from a
 * point where printing and logging can be done.
 */
#include "processor/core/drive_notices.h"

#include "platform/dos_names.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"

namespace velt {

DriveNotices::DriveNotices(platform::FileSystem& files) : files_(files) {
  files_.OnUnmappedDrive([this](char letter, const std::string& name) {
    pending_.push_back(platform::UnmappedDriveText(letter, name));
  });
}

// The callback captures this, so it must be gone before pending_ is.
DriveNotices::~DriveNotices() { files_.OnUnmappedDrive(nullptr); }

std::vector<std::string> DriveNotices::Take() {
  std::vector<std::string> taken;
  taken.swap(pending_);
  return taken;
}

void TellDriveNotices(Core& core) {
  if (core.driveNotices.empty()) return;
  Console& c = core.console;
  int foreground = c.foreground();
  // Taken first: telling writes ERROR.LOG, which may come back here.
  for (const std::string& text : core.driveNotices.Take()) {
    // Ends a half-printed line first; at column 1 no blank line is added.
    if (c.Col() > 1) c.PrintLine();
    ShowAndLog(core, text, kYellow);
  }
  c.Color(foreground);
}

}  // namespace velt
