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

// The real base: four messages of two records each at records 2, 4, 6 and
// 8, the index pointing at them, 4096 entries; for tests to damage.
struct SampleBase {
  std::string base = ReadSampleBase("test");
  std::string index = ReadSampleBase("test.ndx");

  void PutMbf(std::string& file, size_t offset, double value);
  // Byte `offset` of the header record of message n (1..4).
  char& MessageByte(int n, size_t offset) {
    return base[static_cast<size_t>(2 * n - 1) * 128 + offset];
  }
};

}  // namespace velt::testing
