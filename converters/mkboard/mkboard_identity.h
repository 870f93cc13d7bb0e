// MKBOARD's name and texts in help, header and messages.
#pragma once

#include "converters/program_identity.h"

namespace mkboard {

inline constexpr converters::ProgramIdentity kIdentity{
    .name = "MKBOARD",
    .version = "1.00c",
    .buildDate = "Jun 26 1990",
    .title = "PCB14 CNAMES to VELTCONF 1.xx Utility",
    .sourceSyntax = "d:/dir/cnames",
    .sourceOption =
        "  -b = bios write    d:/dir/cnames   = PCBoard 14.x CNAMES to read",
    .percentSource = false,
};

}  // namespace mkboard
