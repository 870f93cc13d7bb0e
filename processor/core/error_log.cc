/*
 * Builds a stamped line, with the trap's activity at its end, and appends it to ERROR.LOG.
 */
#include "processor/core/error_log.h"

#include <string>

#include "common/template_format.h"
#include "processor/core/core.h"
#include "processor/core/shared_file.h"

namespace velt {

void AppendErrorLog(Core& core, std::string_view text) {
  platform::DateTime now = core.host.clock.Now();
  std::string line = common::FormatTemplate(
      "<& &>  & &", {platform::DateText(now), platform::ShortTimeText(now),
                     std::string(text), core.trap.activityText});
  line += "\r\n";
  auto log =
      SharedFile::Open(core, "ERROR.LOG", platform::Access::kReadWrite, true);
  // Without a file the line is dropped and the caller is not told.
  if (log) log->Append(line);
}

// The colour stays in force afterwards; a caller such as TellDriveNotices restores its own.
void ShowAndLog(Core& core, std::string_view text, int colour) {
  core.console.Color(colour);
  core.console.PrintLine(text);
  AppendErrorLog(core, text);
}

}  // namespace velt
