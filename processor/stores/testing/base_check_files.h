// The base checker on files: for tests that want to know that a message
// base some code wrote is still whole, and the real board's sample base.
#pragma once

#include <string>

#include "processor/stores/base_check.h"

namespace velt::testing {

// Checks the base at the host path `base` with its index beside it
// (`base` + ".ndx", or ".NDX"). A missing index checks as an empty one.
BaseCheck CheckBaseFiles(const std::string& base);

// A file of the real board's base in testdata/sample_base/ ("test",
// "test.ndx"; see SOURCE.txt there).
std::string ReadSampleBase(const std::string& name);

}  // namespace velt::testing
