// Opening the host's pointer file for the run: found, created, converted
// from the older text form, or grown to one record per conference.
#pragma once

namespace velt {

struct Core;
class HostFiles;

// Needs files.pointerFileName and the conference table open. Leaves
// files.pointerFile open, and files.pointerFileNew set when the file did
// not exist.
void SetUpPointerFile(Core& core, HostFiles& files);

}  // namespace velt
