// Opening the per-host files for the run: node number, lifetime counter,
// caller log, conference table and pointer file; carries out TOP and SET.
#pragma once

namespace velt {

struct Run;

void OpenHostState(Run& run);

}  // namespace velt
