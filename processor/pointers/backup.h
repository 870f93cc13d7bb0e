// The backup copy of the pointer file (host identifier + ".SAV"), made when
// export begins a new reply packet.
#pragma once

namespace velt {

struct Run;

void BackupPointerFile(Run& run);

}  // namespace velt
