// The spine of an EXPORT or IMPORT run, from the first checks after the
// per-host files are open to the log step that ends the program; TOP and
// SET end after the checks.
#pragma once

namespace velt {

struct Run;
struct Scans;

// Never returns: ends the run (RunEnd) through the log step or an orderly
// stop, always with exit code 0.
[[noreturn]] void RunSequence(Run& run, const Scans& scans);

}  // namespace velt
