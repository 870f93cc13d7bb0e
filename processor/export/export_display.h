// The export scan's lines in the message area (rows 14 to screenRows - 1
// of the processing screen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

struct Core;

// The line of a message that is sent or trash-canned: the conference name
// in 9 columns, then "######! \   \  \             \  \             \  \ \"
// filled with the number, the status, the date (5), the addressee (15),
// the sender (15) and the subject (17). The all-message log gets it as it
// stands, with CR LF. `line` is kept from message to message.
void MessageLineText(std::string& line, std::string_view confName,
                     double number, char status, std::string_view date,
                     std::string_view to, std::string_view from,
                     std::string_view subject);

// Shows that line at the bottom of the message area, the name in light
// grey and the rest in cyan, on blue, without ending it: the text steps
// and the routing marks are placed on it afterwards. Scrolling is limited
// to the message area.
void ShowMessageLine(Core& core, std::string_view line);

// Ends the message's line (the area scrolls up), redraws the sides and
// gives scrolling back to the whole screen.
void EndMessageLine(Core& core);

// "&" at column 77 in light magenta: a private message to the host sysop.
void ShowHostSysopMark(Core& core);

// The line of a message that is not sent, "\      \ ###### dead" or
// "... skip", at the bottom row of the area in light grey on blue, not
// ended: the next line is written over it.
void ShowPassedOver(Core& core, std::string_view confName, double number,
                    std::string_view why);

// "Searching " while the index is searched, and the blanks that clear it.
void ShowSearching(Core& core, bool searching);

// "ZERO MESSAGE MSGBASE!" in light magenta on a line of its own.
void ShowZeroBase(Core& core);

// The conference's closing line, "\      \ ###### MESSAGES" with the count
// of messages written, in bright white on blue, ended; scrolling is given
// back to the whole screen.
void ShowConferenceEnd(Core& core, std::string_view confName, int32_t count);

// Puts the cursor on the bottom line of the message area for a line of
// `BackupPointerFile`; EndMessageLine ends it.
void StartAreaLine(Core& core);

}  // namespace velt
