#include "processor/text/message_line.h"

#include "common/template_format.h"

namespace velt {

void AppendMessageLineName(std::string& out, std::string_view name) {
  // Shown for every message: the templates are read once.
  static const common::CompiledTemplate kName("\\       \\");
  kName.AppendTo(out, {name});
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
