// The converters' command line: switch groups and up to two file names in
// any order, with the option variable's value as an extra first argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "converters/program_identity.h"
#include "platform/environment.h"

namespace converters {

inline constexpr size_t kMaxNameLength = 79;

struct RunSettings {
  std::string source;  // empty until a name is given
  std::string destination = "VELTCONF";
  bool ignoreDate = false;  // i
  bool monochrome = false;  // m
  bool biosOutput = false;  // b
  bool cgaSnow = false;     // c, only on a CGA display
};

// Processes `args` (without the program name). `optionValue` is the value of
// the variable named like the program, if set; it counts as an argument in
// front of the first one, but not when `args` is empty. Help ends the run
// with code 0 and an unknown switch with code 8 (both by ConverterExit),
// after the help text was written to `streams`' standard output. An
// argument "--help" or "--version" anywhere on the command line answers
// first (the help text, or the name and version) and ends with code 0. An
// argument beginning with "/" that holds another "/" is a file name.
// `cgaDisplay` says whether switch c applies.
RunSettings ProcessArguments(const ProgramIdentity& id,
                             const std::vector<std::string>& args,
                             const std::optional<std::string>& optionValue,
                             bool cgaDisplay, platform::Streams& streams);

}  // namespace converters
