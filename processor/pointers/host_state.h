// Opening the per-host files for the run: node number, lifetime counter,
// caller log, conference table and pointer file; carries out TOP and SET.
#pragma once

namespace velt {

struct Run;

// Runs once after the host configuration has been read. TOP and SET end
// the run here (RunEnd); EXPORT and IMPORT return to go on with the run
// sequence.
void OpenHostState(Run& run);

}  // namespace velt
