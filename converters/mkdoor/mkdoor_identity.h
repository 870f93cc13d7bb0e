// MKDOOR's name and texts in help, header and messages.
#pragma once

#include "converters/program_identity.h"

namespace mkdoor {

inline constexpr converters::ProgramIdentity kIdentity{
    .name = "MKDOOR",
    .version = "1.00c",
    .buildDate = "Jun 26 1990",
    .title = "CONFINFO 3.xx to VELTCONF 1.xx Utility",
    .sourceSyntax = "d:/dir/confinfo",
    .sourceOption =
        "  -b = bios write    d:/dir/confinfo = ProDoor CONFINFO file to read",
    .percentSource = true,
};

}  // namespace mkdoor
