// Reporting problems: on the screen and in ERROR.LOG, or in ERROR.LOG alone.
#pragma once

#include <string_view>

namespace velt {

struct Core;

// Appends "<MM-DD-YYYY HH:MM>  text activityText" and CR LF to ERROR.LOG in
// the current directory, at the true end of the file: lines that other
// nodes append at the same moment are never written over.
void AppendErrorLog(Core& core, std::string_view text);

// Sets the foreground colour, prints the text on a line of its own and
// appends it to the error log.
void ShowAndLog(Core& core, std::string_view text, int colour);

}  // namespace velt
