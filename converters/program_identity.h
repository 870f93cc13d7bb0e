// What tells the two converters apart in the shared frame: the texts of
// their help and header, and whether a source argument beginning with "%"
// names the CONFINFO variable.
#pragma once

#include <string_view>

namespace converters {

struct ProgramIdentity {
  std::string_view name = {};  // also the option variable's name
  std::string_view version = {};
  std::string_view buildDate = {};
  std::string_view title = {};
  std::string_view sourceSyntax = {};  // the source argument in the syntax line
  std::string_view sourceOption = {};  // the first line of the option block
  bool percentSource = false;          // "%..." stands for $CONFINFO
};

}  // namespace converters
