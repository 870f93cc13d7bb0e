#include "processor/text/message_line.h"

#include <algorithm>
#include <cstring>

#include "common/template_format.h"

namespace velt {

namespace {

constexpr std::string_view kFieldsTemplate =
    "######! \\   \\  \\             \\  \\             \\  "
    "\\               \\";

// Where each field of the template starts, and its width.
constexpr size_t kNumberWidth = 6;
constexpr size_t kStatusAt = 6;
constexpr size_t kDateAt = 8, kDateWidth = 5;
constexpr size_t kToAt = 15, kFromAt = 32, kNameWidth = 15;
constexpr size_t kSubjectAt = 49, kSubjectWidth = 17;
constexpr size_t kFieldsLength = kSubjectAt + kSubjectWidth;
static_assert(kFieldsLength == kFieldsTemplate.size());

// `text` cut to `width` over the blanks at `to`. The fields are short:
// four to sixteen bytes go as two overlapping moves of four or eight,
// which the compiler writes in place, rather than a call.
void PutText(char* to, std::string_view text, size_t width) {
  const size_t n = std::min(text.size(), width);
  const char* from = text.data();
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {  // the date: two overlapping four-byte moves
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n < 4) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
}

}  // namespace

void AppendMessageLineName(std::string& out, std::string_view name) {
  constexpr size_t kWidth = 9;
  const size_t at = out.size();
  out.append(kWidth, ' ');
  PutText(out.data() + at, name, kWidth);
}

void AppendMessageLineFields(std::string& out, double number, char status,
                             std::string_view date, std::string_view to,
                             std::string_view from, std::string_view subject) {
  // Shown for every message: a whole number that fits its six columns (every
  // message number but a damaged one) makes a line of fixed places, filled
  // in over blanks; any other goes through the template for its "%" form.
  if (!(number >= 0 && number <= 999999 &&
        number == static_cast<double>(static_cast<int32_t>(number)))) {
    static const common::CompiledTemplate kFields(kFieldsTemplate);
    kFields.AppendTo(
        out, {number, std::string_view(&status, 1), date, to, from, subject});
    return;
  }
  const size_t at = out.size();
  out.append(kFieldsLength, ' ');
  char* line = out.data() + at;
  char* digit = line + kNumberWidth;
  for (auto n = static_cast<int32_t>(number);;) {
    *--digit = static_cast<char>('0' + n % 10);
    n /= 10;
    if (n == 0) break;
  }
  line[kStatusAt] = status;
  PutText(line + kDateAt, date, kDateWidth);
  PutText(line + kToAt, to, kNameWidth);
  PutText(line + kFromAt, from, kNameWidth);
  PutText(line + kSubjectAt, subject, kSubjectWidth);
}

}  // namespace velt
