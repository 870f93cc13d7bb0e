/*
 * Fills the two parts of a message's line from templates and tests whether a finished line already
 * starts with a given name part. The test compares bytes directly instead of formatting the name,
 * so it has to follow the same cut and padding as the name template.
 */
#include "processor/text/message_line.h"

#include <cstring>

#include "common/template_format.h"

namespace velt {

void AppendMessageLineName(std::string& out, std::string_view name) {
  // Shown for every message: the templates are read once.
  static const common::CompiledTemplate kName("\\       \\");
  kName.AppendTo(out, {name});
}

bool StartsWithMessageLineName(std::string_view line, std::string_view name) {
  constexpr size_t kWidth = kMessageLineNameWidth;
  if (line.size() < kWidth) return false;
  // The name's first 9 characters, then blanks to fill the 9.
  if (name.size() >= kWidth)
    return std::memcmp(line.data(), name.data(), kWidth) == 0;
  // The padding tells a shorter name apart: "Mai" fails on a line made for "Main", whose fourth
  // character is no blank.
  for (size_t i = name.size(); i < kWidth; ++i)
    if (line[i] != ' ') return false;
  return std::memcmp(line.data(), name.data(), name.size()) == 0;
}

void AppendMessageLineFields(std::string& out, double number, char status,
                             std::string_view date, std::string_view to,
                             std::string_view from, std::string_view subject) {
  static const common::CompiledTemplate kFields(
      "######! \\   \\  \\             \\  \\             \\  "
      "\\               \\");
  kFields.AppendTo(
      out, {number, std::string_view(&status, 1), date, to, from, subject});
}

}  // namespace velt
