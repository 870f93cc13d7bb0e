// The backup copy of the pointer file (host identifier + ".SAV"), made when
// export begins a new reply packet.
#pragma once

namespace velt {

struct Core;
class HostFiles;

void BackupPointerFile(Core& core, HostFiles& files);

}  // namespace velt
