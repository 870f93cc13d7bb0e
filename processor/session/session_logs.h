// The operations logs as the run writes them: each entry through the error
// trap, appended at the true end of its file, so that what other nodes
// append at the same moment is never written over.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "processor/core/shared_file.h"
#include "processor/logs/conference_ops_log.h"
#include "processor/logs/log_files.h"

namespace velt {

struct Core;

// Logs opened for each entry and closed after it.
class SharedLogFiles : public LogFiles {
 public:
  explicit SharedLogFiles(Core& core) : core_(core) {}
  void Append(const std::string& dosName, std::string_view bytes) override;

 private:
  Core& core_;
};

// The all-message log, held open by the configuration reader until the log
// step closes it. Appends nothing once it is closed (or when none was
// opened).
class SharedOpenLog : public OpenLog {
 public:
  explicit SharedOpenLog(const std::unique_ptr<SharedFile>& file)
      : file_(file) {}
  void Append(std::string_view bytes) override;
  bool IsOpen() const { return file_ != nullptr; }

 private:
  const std::unique_ptr<SharedFile>& file_;
};

// What LogConferenceOperations works with for the run.
struct ConferenceLogs {
  explicit ConferenceLogs(Core& core) : files(core) {}

  OpsLogSettings settings;
  OpsLogState state = 0;
  SharedLogFiles files;
  // The all-message log, null when the configuration names none.
  SharedOpenLog* allMessageLog = nullptr;
};

}  // namespace velt
