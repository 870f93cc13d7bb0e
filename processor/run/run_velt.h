// The whole run of the mail processor: start-up, the host configuration,
// the per-host files and (for EXPORT and IMPORT) the run sequence.
#pragma once

#include <string_view>

namespace platform {
struct Host;
}

namespace velt {

struct Scans;

// The whole run for one command tail ("EXPORT MYHUB"). Always returns 0,
// the exit code of every run.
int RunVelt(platform::Host& host, std::string_view commandTail);

// The same with the export scan and the import of `scans` in place of the
// export and import rooms' own (for the tests of the run sequence).
int RunVelt(platform::Host& host, std::string_view commandTail,
            const Scans& scans);

}  // namespace velt
