// The log step that ends every run which got as far as handling mail: the
// run log, the conference report, the caller log's closing entries, the
// node freed and the final "done." line.
#pragma once

namespace velt {

struct Run;

// Writes the logs in the order of processor/logs/write_logs.h, through the
// error trap, and ends the run (exit code 0).
[[noreturn]] void WriteLogs(Run& run);

}  // namespace velt
