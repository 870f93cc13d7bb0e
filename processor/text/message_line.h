// The line a message gets in the message area, as the export and the
// import both show it (and the all-message log keeps it).
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The conference name cut or padded to 9 columns, appended to `out`.
void AppendMessageLineName(std::string& out, std::string_view name);

// "######! \   \  \             \  \             \  \               \"
// filled and appended to `out`: the number right-aligned in 6, the status,
// a blank, the date's first 5 characters, then the first 15 of addressee
// and sender and the first 17 of the subject, each after two blanks.
void AppendMessageLineFields(std::string& out, double number, char status,
                             std::string_view date, std::string_view to,
                             std::string_view from, std::string_view subject);

}  // namespace velt
