// The work directory: from WORKDIR, else from the environment, tested by
// creating and deleting a file in it.
#pragma once

namespace velt {

struct Run;

// Leaves settings.workDir ending in a separator ("\", or "/" as written by
// the sysop, which the host takes alike) and writable; a directory that
// fails the test gives a warning and the current directory instead.
void SettleWorkDirectory(Run& run);

}  // namespace velt
