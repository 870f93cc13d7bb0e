// How a configuration value is read: the value kinds the keyword table
// refers to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// Thrown by a keyword whose value cannot be used; the line reader hands the
// code to the error trap, naming the line.
struct ConfigValueFailure {
  int code;
};

// Letters a-z upper-cased, nothing else changed.
std::string UpperValue(std::string_view value);
// Upper case, leading and trailing blanks removed.
std::string UpperTrimmed(std::string_view value);
// The number the value begins with, rounded half-even; 0 when it does not
// begin with one. Saturates at the 16-bit range.
int16_t NumberValue(std::string_view value);
// Upper case, leading blanks removed, cut or blank-padded to 25.
std::string NameEntry(std::string_view value);
// The first character that is not a blank; empty when there is none.
std::string FirstNonBlank(std::string_view value);
// The conferences of a comma-separated number list: reading stops at the
// first empty element, and numbers outside 0..confCount-1 are skipped.
std::vector<int16_t> ListedConferences(std::string_view value,
                                       int16_t confCount);

}  // namespace velt
