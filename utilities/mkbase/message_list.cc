/*
 * Turns the bytes of a message file into whole messages and a list of problems, in one pass.
 * ReadMessageList cuts the input into lines and hands each to a Reader, which either expects field
 * lines or is inside a text. Field lines fill one pending message, and the dot line closes it; it
 * joins the list only when no problem was added since its first field. Reading goes on after a
 * mistake, so later messages are still read and checked.
 */
#include "utilities/mkbase/message_list.h"

#include <set>

#include "common/fields.h"
#include "processor/text/message_lines.h"

namespace utility {

namespace {

constexpr size_t kNameWidth = 25;  // names and subjects in both formats

// While `inText` is true `pending` holds a message, because Field sets the one only after the
// other. TextLine and EndMessage rely on that and use `pending` without a test.
struct Reader {
  MessageList list;
  std::optional<LocalMessage> pending;
  std::set<std::string> fieldsSeen;
  // A bad line met before a message's first field is already in this count, so it is reported
  // without keeping that message out.
  size_t problemsBefore = 0;  // when the pending message began
  bool inText = false;

  void Problem(int line, std::string text) {
    list.problems.push_back({line, std::move(text)});
  }

  // A byte a message base or a QWK record would not keep as it is.
  static bool Unstorable(std::string_view text) {
    for (char c : text) {
      // Where char is signed, bytes from 0x80 up are negative and would compare as less than ' ';
      // the cast keeps code page 437 letters storable.
      unsigned char u = static_cast<unsigned char>(c);
      if ((u < ' ' && u != '\t') || u == 0x7F || c == velt::kLineEnd)
        return true;
    }
    return false;
  }

  void CheckText(int line, const std::string& what, const std::string& value,
                 size_t width) {
    if (value.size() > width)
      Problem(line, what + " is longer than " + std::to_string(width) +
                        " characters");
    if (Unstorable(value))
      Problem(line, what + " holds a control byte or the line-end byte 0xE3");
  }

  static bool Digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
      if (c < '0' || c > '9') return false;
    return true;
  }

  // "MM-DD-YY" or "HH:MM": two digits, the mark, two digits, ...
  static bool Shaped(std::string_view text, size_t parts, char mark) {
    // Each part takes two digits and a mark, less the last mark: 3 parts make 8 characters, 2
    // parts make 5. The marks then stand at indexes 2 and 5.
    if (text.size() != parts * 3 - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      bool markPlace = i % 3 == 2;
      if (markPlace ? text[i] != mark : (text[i] < '0' || text[i] > '9'))
        return false;
    }
    return true;
  }

  void Field(int line, const std::string& key, const std::string& value) {
    if (!pending) {
      pending = LocalMessage{};
      pending->line = line;
      fieldsSeen.clear();
      problemsBefore = list.problems.size();
    }
    LocalMessage& m = *pending;
    // The first value stays, as this returns before any assignment. Unknown names are remembered
    // too, so a repeated one is reported as a second line.
    if (!fieldsSeen.insert(key).second) {
      Problem(line, "a second " + key + " line in one message");
      return;
    }
    std::string word = common::Upper(value);
    if (key == "CONFERENCE") {
      // Five digits at most keep std::stoi from overflowing: 32767 passes, 32768 fails the range
      // and 000001 fails the length.
      if (Digits(value) && value.size() <= 5 && std::stoi(value) <= 32767)
        m.conference = std::stoi(value);
      else
        Problem(line, "Conference is not a conference number: " + value);
    } else if (key == "FROM") {
      m.from = value;
      CheckText(line, "From", value, kNameWidth);
    } else if (key == "TO") {
      m.to = value;
      CheckText(line, "To", value, kNameWidth);
    } else if (key == "SUBJECT") {
      m.subject = value;
      CheckText(line, "Subject", value, kNameWidth);
    } else if (key == "STATUS") {
      if (word == "PUBLIC" || word == "PRIVATE")
        m.isPrivate = word == "PRIVATE";
      else
        Problem(line, "Status is public or private, not " + value);
    } else if (key == "ECHO") {
      if (word == "YES" || word == "NO")
        m.echo = word == "YES";
      else
        Problem(line, "Echo is yes or no, not " + value);
    } else if (key == "DATE") {
      m.date = value;
      if (!Shaped(value, 3, '-'))
        Problem(line, "Date is MM-DD-YY, not " + value);
    } else if (key == "TIME") {
      m.time = value;
      if (!Shaped(value, 2, ':')) Problem(line, "Time is HH:MM, not " + value);
    } else if (key == "TEXT") {
      if (!value.empty())
        Problem(line, "the text begins on the line after Text:");
      // Set even after a value on the Text: line, so that the lines below are read as text and not
      // each reported as a bad field.
      inText = true;
    } else {
      Problem(line, "unknown field " + key +
                        " (Conference, From, To, Subject, Status, Echo, "
                        "Date, Time, Text)");
    }
  }

  void EndMessage(int line) {
    LocalMessage& m = *pending;
    auto need = [&](bool there, const char* what) {
      if (!there)
        Problem(m.line, std::string("the message has no ") + what + " line");
    };
    // Asked of `fieldsSeen`, so a Conference line with a bad value is not also reported as absent.
    // The other three go by their value: an empty "From:" counts as no From line.
    need(fieldsSeen.count("CONFERENCE") > 0, "Conference:");
    need(!m.from.empty(), "From:");
    need(!m.to.empty(), "To:");
    need(!m.subject.empty(), "Subject:");
    if (m.text.empty()) Problem(line, "the message has no text");
    if (m.text.size() > static_cast<size_t>(velt::kSplitLineLimit))
      Problem(line, "the text has more than " +
                        std::to_string(velt::kSplitLineLimit) + " lines");
    if (list.problems.size() == problemsBefore)
      list.messages.push_back(std::move(m));
    pending.reset();
    inText = false;
  }

  void TextLine(int line, const std::string& written) {
    // The bool serves as the start index, 0 or 1: "..dots" becomes ".dots". The length is checked
    // afterwards, so the extra dot does not count towards it.
    std::string text = written.substr(!written.empty() && written[0] == '.');
    if (text.size() > velt::kMaxLineLength)
      Problem(line, "a text line is longer than " +
                        std::to_string(velt::kMaxLineLength) + " characters");
    if (Unstorable(text))
      Problem(line,
              "a text line holds a control byte or the line-end byte "
              "0xE3");
    pending->text.push_back(std::move(text));
  }

  void Line(int line, std::string_view raw) {
    std::string text(raw);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Text is taken before trimming and the comment test, so its leading blanks, empty lines and
    // ";" lines are kept.
    if (inText) {
      if (text == ".")
        EndMessage(line);
      else
        TextLine(line, text);
      return;
    }
    std::string trimmed = common::Trim(text);
    if (trimmed.empty() || trimmed[0] == ';') return;
    // Only the first colon divides, so "Time: 09:30" gives the value "09:30".
    size_t colon = trimmed.find(':');
    if (colon == std::string::npos) {
      Problem(line, "not a field line (Name: value): " + trimmed);
      return;
    }
    Field(line, common::Upper(common::Trim(trimmed.substr(0, colon))),
          common::Trim(trimmed.substr(colon + 1)));
  }

  // A message still pending when the input ends is dropped with one problem.
  void End(int lastLine) {
    if (!pending) return;
    if (inText)
      Problem(lastLine, "the text of the message of line " +
                            std::to_string(pending->line) +
                            " has no closing line \".\"");
    else
      Problem(pending->line, "the message has no Text: line");
    pending.reset();
  }
};

}  // namespace

MessageList ReadMessageList(std::string_view bytes) {
  Reader r;
  int line = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    // A last line without a line feed still counts; a file that ends in one gets no extra empty
    // line.
    if (end == std::string_view::npos) end = bytes.size();
    r.Line(++line, bytes.substr(at, end - at));
    at = end + 1;
  }
  r.End(line);
  return std::move(r.list);
}

}  // namespace utility
