// The pass over all pointers before an export or import that keeps each
// inside the range of messages its base really holds.
#pragma once

#include <string_view>

namespace velt {

struct Core;
class HostFiles;
struct ConferenceMaps;

// For every networked conference 0..maxLocal: a pointer below the base's
// lowest number moves to the lowest (when below 1) or the highest, one
// above the highest moves to the highest; each move is logged with
// `hostId`. A pointer in range, or one whose base is missing, is left
// alone.
void CheckPointers(Core& core, HostFiles& files, const ConferenceMaps& maps,
                   std::string_view hostId);

}  // namespace velt
