// Storing a finished conference's new pointer and adding the run's counts
// to its lifetime counts.
#pragma once

#include <cstdint>

namespace velt {

class HostFiles;

// A counter that was never counted (-1) keeps that mark while nothing is
// added to it and counts from 0 once something is.
void CommitConferenceTotals(HostFiles& files, int conf, int32_t lastMessage,
                            int32_t imported, int32_t exported,
                            int32_t originated);

}  // namespace velt
