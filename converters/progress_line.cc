#include "converters/progress_line.h"

#include "converters/window_kit.h"

namespace converters {
namespace {

struct Segments {
  std::string counter, name, path, flags;
};

// Record bytes as they may be shown: a source can put any byte into Name or
// MsgBasePath, and a control byte would upset the terminal or the line.
std::string Shown(const std::string& field) {
  std::string s = field;
  for (char& c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b == 0)
      c = ' ';
    else if (b < 0x20 || b == 0x7F)
      c = '.';
  }
  return s;
}

Segments Build(int64_t counter, const conftable::ConferenceEntry& e) {
  std::string digits = std::to_string(counter);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return {" " + digits, " " + Shown(e.Name()), " " + Shown(e.MsgBasePath()),
          std::string(" ") + (e.Echo() ? "ECHO  " : "Local ") + " " +
              (e.News() ? "NEWS" : "Open")};
}

std::string Foreground(char colour) { return std::string{kEsc, 'F', colour}; }

}  // namespace

std::string ProgressText(int64_t counter, const conftable::ConferenceEntry& e) {
  Segments s = Build(counter, e);
  return s.counter + s.name + s.path + s.flags + " ";
}

std::string ProgressPrint(int64_t counter,
                          const conftable::ConferenceEntry& e) {
  Segments s = Build(counter, e);
  return Foreground(0) + s.counter + Foreground(4) + s.name + Foreground(0) +
         s.path + Foreground(5) + s.flags + Foreground(0) + " \n";
}

}  // namespace converters
