/*
 * Checks how a conversion ends when reading or writing fails partway, with records built in memory
 * and the fake file system told where to fail. The exit code and message show which side failed.
 */
#include "converters/mkdoor/confinfo_reader.h"

#include <gtest/gtest.h>

#include "converters/converter_exit.h"
#include "converters/testing/recording_progress.h"
#include "platform/fakes/fake_file_system.h"

namespace mkdoor {
namespace {

using converters::testing::RecordingProgress;
using converters::testing::RunConversion;
using platform::FakeFileSystem;

// Only the length byte and the name are set, so the flags, the value and the path length stay
// zero.
std::string Record(const std::string& name) {
  std::string r(kConfinfoRecordSize, '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  return r;
}

TEST(ConfinfoReaderTest, ReadErrorAfterTheFirstRecordIsAnError) {
  FakeFileSystem fs;
  fs.Put("CONFINFO", Record("ONE") + Record("TWO") + Record("THREE"));
  // The first record fills bytes 0 to 472 and is read whole; the failure concerns the read that
  // starts at 473.
  fs.FailReadsFrom("CONFINFO", kConfinfoRecordSize + 1);
  RecordingProgress progress;
  converters::ConverterExit e =
      RunConversion(ConvertConfinfo, fs, "CONFINFO", progress);
  EXPECT_EQ(e.code, converters::kExitSource);
  EXPECT_EQ(e.message, "Error accessing conference file [CONFINFO]");
  // What was converted before the error stays in the table.
  EXPECT_EQ(fs.Bytes("VELTCONF").size(), 80u);
}

TEST(ConfinfoReaderTest, WriteFailureEndsWithCodeFive) {
  FakeFileSystem fs;
  fs.Put("CONFINFO", Record("ONE"));
  fs.FailWritesFrom(1);
  RecordingProgress progress;
  converters::ConverterExit e =
      RunConversion(ConvertConfinfo, fs, "CONFINFO", progress);
  EXPECT_EQ(e.code, converters::kExitDestination);
  EXPECT_EQ(e.message, "Error accessing file [VELTCONF]");
}

}  // namespace
}  // namespace mkdoor
