// The per-host files of the run: the conference table, the pointer file,
// the caller log and the lifetime counter, as OpenHostState leaves them.
// A fatal exit closes the files and then writes the counter back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "processor/core/error_trap.h"
#include "processor/core/shared_file.h"

namespace velt {

struct Core;

// MSGCOUNT.BIN's name and the count read from it. The name stays empty
// until the count is known, so a failure before that cannot write a wrong
// count over the file.
struct LifetimeCounter {
  std::string fileName;
  int32_t count = 0;
};

class HostFiles {
 public:
  explicit HostFiles(Core& core);
  HostFiles(const HostFiles&) = delete;
  HostFiles& operator=(const HostFiles&) = delete;

  // The conference table, open read-only, and how many conferences it
  // holds.
  std::unique_ptr<SharedFile> confTable;
  int16_t confCount = 0;

  std::unique_ptr<SharedFile> pointerFile;
  std::string pointerFileName;
  bool pointerFileNew = false;  // made in this run

  std::unique_ptr<SharedFile> callerLog;  // null when none is configured
  int64_t callerLogRecords = 0;

  LifetimeCounter lifetime;

  void Close();

 private:
  ExitDuty closeFiles_;
  ExitDuty writeCounter_;
};

}  // namespace velt
