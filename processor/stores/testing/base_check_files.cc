/*
 * Loads message bases and their indexes from disk for tests, either to hand them to the base
 * checker or to damage a copy in memory.
 */
#include "processor/stores/testing/base_check_files.h"

#include "platform/fakes/temp_dir.h"
#include "platform/fakes/test_util.h"
#include "processor/stores/testing/base_files.h"

namespace velt::testing {

BaseCheck CheckBaseFiles(const std::string& base) {
  using platform::testing::Exists;
  using platform::testing::ReadFile;
  std::string index = base + ".ndx";
  // The lower-case name wins; the other is tried only when it does not exist.
  if (!Exists(index) && Exists(base + ".NDX")) index = base + ".NDX";
  return CheckMessageBase(ReadFile(base), Exists(index) ? ReadFile(index) : "");
}

std::string ReadSampleBase(const std::string& name) {
  return platform::testing::ReadFile(platform::testing::SourceDir() +
                                     "/processor/stores/testdata/sample_base/" +
                                     name);
}

// Overwrites four bytes in place, so later offsets stay valid. An offset past the end throws.
void SampleBase::PutMbf(std::string& file, size_t offset, double value) {
  file.replace(offset, 4, Mbf(value));
}

}  // namespace velt::testing
