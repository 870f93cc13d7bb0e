// The message files of velt-mkbase on any bytes.
#include <string>
#include <string_view>

#include "fuzz/readers.h"
#include "processor/text/message_lines.h"
#include "utilities/mkbase/message_list.h"

namespace fuzz {

namespace {

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

// Nothing a base would keep otherwise than written.
bool Storable(std::string_view text, size_t width) {
  if (text.size() > width) return false;
  for (char c : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and so less than a
    // blank. As unsigned values they pass, except the line end mark.
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < ' ' && u != '\t') || u == 0x7F || c == velt::kLineEnd)
      return false;
  }
  return true;
}

}  // namespace

void MessageList(Bytes bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                        bytes.size());
  utility::MessageList list = utility::ReadMessageList(text);
  int lines = 0;
  // The file has one line more than it has line feeds, since the last may lack one: "a\nb" has one
  // feed and two lines, hence the limit lines + 1 below.
  for (char c : text) lines += c == '\n';
  int last = 0;
  for (const utility::LocalMessage& m : list.messages) {
    Require(m.line > last && m.line <= lines + 1,
            "a message's line is out of order or past the file");
    last = m.line;
    Require(m.conference >= 0 && m.conference <= 32767,
            "a conference number outside 0-32767");
    for (const std::string* field : {&m.from, &m.to, &m.subject})
      Require(!field->empty() && Storable(*field, 25),
              "a name or subject that would not be stored as written");
    Require(!m.text.empty() &&
                m.text.size() <= static_cast<size_t>(velt::kSplitLineLimit),
            "a text of no lines or more than the split step keeps");
    for (const std::string& line : m.text)
      Require(Storable(line, velt::kMaxLineLength),
              "a text line that would not be stored as written");
    // An empty date or time is allowed; of a given one just the length is checked.
    Require(m.date.empty() || m.date.size() == 8, "a date not MM-DD-YY");
    Require(m.time.empty() || m.time.size() == 5, "a time not HH:MM");
  }
  // Problems need a line inside the file, but unlike messages they need not come in rising order.
  for (const utility::ListProblem& p : list.problems)
    Require(p.line >= 1 && p.line <= lines + 1 && !p.text.empty(),
            "a problem without a line in the file or without a text");
}

}  // namespace fuzz
