#include "processor/run/work_directory.h"

#include <memory>
#include <optional>
#include <string>

#include "common/fields.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

constexpr const char* kCurrentDir = ".\\";

// Creates and deletes `name` without the error trap: a directory that
// fails here is replaced, not fatal. An older file of the name goes first
// (a link itself, never through it, so nothing is made where it points);
// a device or FIFO of the name is left as it is.
platform::Status TryCreateAndDelete(Run& run, const std::string& name) {
  platform::FileSystem& files = run.core.host.files;
  bool removed = false;
  platform::Status st = platform::RemoveFileOrLink(files, name, &removed);
  if (!st.ok()) return st;
  std::unique_ptr<platform::File> f;
  st = files.Open(name, platform::Access::kReadWrite, true, &f);
  if (!st.ok()) return st;
  f.reset();
  return platform::RemoveFileOrLink(files, name, &removed);
}

void WorkDirFromEnvironment(Run& run) {
  std::string dir = kCurrentDir;
  // Later variables win: QWORKDIR over TEMP over TMP.
  for (const char* var : {"TMP", "TEMP", "QWORKDIR"}) {
    std::optional<std::string> v = run.core.host.env.Get(var);
    if (v && !v->empty()) dir = *v;
  }
  run.config.settings.workDir = dir;
  run.core.console.Color(kLightGreen);
  run.core.console.Print("Set working dir by environ");
  run.core.console.ShowInfoLine(dir);
  run.core.console.Color(kGreen);
}

}  // namespace

void SettleWorkDirectory(Run& run) {
  std::string& dir = run.config.settings.workDir;
  if (dir.empty()) WorkDirFromEnvironment(run);
  if (!common::EndsWithSeparator(dir)) dir += '\\';

  std::string probe = dir + run.config.settings.compressLog;
  if (TryCreateAndDelete(run, probe).ok()) return;
  if (dir == kCurrentDir || dir == "./") {
    // Nowhere left to fall back to: the error trap decides.
    SharedFile::Open(run.core, probe, platform::Access::kReadWrite, true)
        .reset();
    DeleteFile(run.core, probe);
    return;
  }
  dir = kCurrentDir;
  ShowAndLog(run.core,
             "WARNING: Workdir does not exist -- will use current instead.",
             kYellow);
}

}  // namespace velt
