// Ending the run from anywhere: thrown, unwound (files close on the way)
// and caught once in main, which returns the exit code.
#pragma once

namespace velt {

struct RunEnd {
  int exitCode = 0;
};

}  // namespace velt
