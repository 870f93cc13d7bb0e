// Names that need a DOSDRIVE_x variable that is not set. The file system
// tells the first such name of each letter in the middle of an operation;
// it is kept here and told on the screen and in ERROR.LOG at the next safe
// point: when the failure reaches the error trap (existence tests included),
// or at the end of the run.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace velt {

struct Core;

class DriveNotices {
 public:
  // Listens to `files` until destroyed.
  explicit DriveNotices(platform::FileSystem& files);
  ~DriveNotices();
  DriveNotices(const DriveNotices&) = delete;
  DriveNotices& operator=(const DriveNotices&) = delete;

  bool empty() const { return pending_.empty(); }
  // The notices kept so far; none are kept afterwards.
  std::vector<std::string> Take();

 private:
  platform::FileSystem& files_;
  std::vector<std::string> pending_;
};

// Tells every notice kept, each on a line of its own in yellow and in
// ERROR.LOG ("DOSDRIVE_C is not set: C:\PCB\MAIN\MSGS cannot be reached");
// the foreground in force before comes back afterwards.
void TellDriveNotices(Core& core);

}  // namespace velt
