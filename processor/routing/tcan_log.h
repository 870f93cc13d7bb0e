// TCAN.LOG, the record of trash-canned messages in the current directory.
// It only grows: every entry is appended whole, and nothing of this system
// reads or shortens it. Lines end in CR LF.
//
// Import entry (a message trashed by the lists, as a duplicate, or by its
// tag line):
//   72 x "="
//   exeName " " version " TCAN/DUP MESSAGE:"
//   "TO: " addressee (25)
//   "FR: " sender (25)
//   "SJ: " subject (25)
//   72 x "-"
//   the message lines 1..N, trailing empty lines left out
//   an empty line
//
// Export entry (a local message the lists keep from being sent):
//   72 x "="
//   exeName " " version " TCAN MESSAGE:"
//   "TO: " addressee
//   "FR: " sender
//   "SB: " subject "  " conference name "  " message number as a number
//          (a leading blank unless negative, and one trailing blank)
#pragma once

#include <string>
#include <string_view>

#include "processor/text/message_lines.h"

namespace velt {

struct Core;

inline constexpr std::string_view kTcanLogName = "TCAN.LOG";

// The import entry for a message with these header fields and `lines` as
// the tag-line step left them.
std::string ImportTcanEntry(std::string_view to, std::string_view from,
                            std::string_view subject,
                            const MessageLines& lines);

// The export entry for local message `number` of the conference named
// `conferenceName` (its conference table name, as it stands).
std::string ExportTcanEntry(std::string_view to, std::string_view from,
                            std::string_view subject,
                            std::string_view conferenceName, double number);

// Opens TCAN.LOG shared (created when absent), appends `entry` in one
// write at the true end of the file, so that entries other nodes append
// at the same moment are never interleaved or written over, and closes
// it. A failure goes to the error trap.
void AppendTcanLog(Core& core, std::string_view entry);

}  // namespace velt
