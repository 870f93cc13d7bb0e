/*
 * Appends dated failure lines to ERROR.LOG, and shows the text on the console first when called
 * through ShowAndLog.
 */
#include "processor/console/error_log.h"

#include <string>

#include "common/template_format.h"
#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

void AppendErrorLog(Run& run, std::string_view text) {
  platform::DateTime now = run.host.clock.Now();
  std::string line = common::FormatTemplate(
      "<& &>  & &", {platform::DateText(now), platform::ShortTimeText(now),
                     std::string(text), run.activityText});
  line += "\r\n";
  // Failures here go to the error trap and can end the run; a null log means the open was
  // abandoned, and the line is dropped.
  auto log = SharedFile::Open(run, "ERROR.LOG", platform::Access::kReadWrite,
                              true);
  if (log) log->Append(line);
}

void ShowAndLog(Run& run, std::string_view text, int colour) {
  run.console.Color(colour);
  run.console.PrintLine(text);
  AppendErrorLog(run, text);
}

}  // namespace velt
