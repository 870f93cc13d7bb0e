// The line a message gets in the message area, as the export and the
// import both show it (and the all-message log keeps it).
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The columns of the name part, the first of the line.
inline constexpr size_t kMessageLineNameWidth = 9;

// The conference name cut or padded to 9 columns, appended to `out`.
void AppendMessageLineName(std::string& out, std::string_view name);

// Whether `line` starts with the name part AppendMessageLineName makes of
// `name`: the messages of a conference keep it from line to line.
bool StartsWithMessageLineName(std::string_view line, std::string_view name);

// "######! \   \  \             \  \             \  \               \"
// filled and appended to `out`: the number right-aligned in 6, the status,
// a blank, the date's first 5 characters, then the first 15 of addressee
// and sender and the first 17 of the subject, each after two blanks.
void AppendMessageLineFields(std::string& out, double number, char status,
                             std::string_view date, std::string_view to,
                             std::string_view from, std::string_view subject);

}  // namespace velt
