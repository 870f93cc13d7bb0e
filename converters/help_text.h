// The help text both converters print for HELP, ?, -h, no arguments, and
// before the message of an unknown switch.
#pragma once

#include <string>

#include "converters/program_identity.h"

namespace converters {

std::string HelpText(const ProgramIdentity& id);

}  // namespace converters
