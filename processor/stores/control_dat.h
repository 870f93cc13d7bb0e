// The conference names a mail packet's CONTROL.DAT gives. Its lines (CR LF):
//
//   line   meaning
//   1-10   the board's name, city, telephone, sysop, serial and board id,
//          the packet's date and time, the caller, the menu file
//   11     the highest conference index: the count of conferences less 1
//   12...  for each conference a line with its number and one with its name
//   after  the names of the welcome, news and goodbye files
//
// The import reads nothing else of the file, and only to name the host
// conferences no CONVERT= maps.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace velt {

// Host conference number -> name (trailing blanks cut), as far as the
// file holds whole pairs; nothing for a file too short or damaged. A
// number given twice keeps its first name.
std::map<int, std::string> ControlDatConferenceNames(std::string_view bytes);

}  // namespace velt
