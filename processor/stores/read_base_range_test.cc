/*
 * Runs the range reader on a sample base, on made header records and on bases that are missing or
 * cut short. Each test gets its own TestHost, so files and ERROR.LOG start afresh. Failures are
 * checked in three places: the returned -2, the log and the screen.
 */
#include "processor/stores/read_base_range.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::TestHost;

// The environment variable wins over the directory compiled in. Binary mode keeps the record bytes
// as they are.
std::string Sample(const std::string& name) {
  const char* src = std::getenv("VELT_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : VELT_DEFAULT_SOURCE_DIR) +
                       "/processor/stores/testdata/sample_base/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReadBaseRange, ReadsBothEndsOfARealBase) {
  TestHost t;
  t.WriteFile("MSGS/TEST", Sample("test"));
  Core& core = t.core();
  EXPECT_EQ(ReadBaseRange(core, "MSGS\\TEST", BaseRangeEnd::kHighest), 4);
  // Blanks around the name are trimmed, and a lower-case name with a backslash still finds
  // MSGS/TEST.
  EXPECT_EQ(ReadBaseRange(core, "  msgs\\test  ", BaseRangeEnd::kLowest), 1);
  EXPECT_EQ(core.trap.activityText, "");
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

TEST(ReadBaseRange, RoundsToWholeNumbers) {
  TestHost t;
  t.WriteFile("B", testing::BaseHeaderBytes(10.5, 2.5, 1));
  BaseRange r = ReadBaseRanges(t.core(), "B");
  EXPECT_EQ(r.highest, 10);  // halves go to the even neighbour
  EXPECT_EQ(r.lowest, 2);
}

TEST(ReadBaseRange, MissingEmptyOrShortBaseIsMinusTwoAndLogged) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
  };
  // The short base is 8 bytes: both numbers are there, but the record is not complete, so they
  // must not be used.
  const Case cases[] = {{"missing", false, ""},
                        {"empty", true, ""},
                        {"short", true, testing::Mbf(5) + testing::Mbf(1)}};
  for (const Case& c : cases) {
    TestHost t;
    // Makes the MSGS directory exist, so that only the base itself is missing; a missing directory
    // has its own test.
    t.WriteFile("MSGS/.keep", "");
    if (c.present) t.WriteFile("MSGS/B", c.bytes);
    Core& core = t.core();
    EXPECT_EQ(ReadBaseRange(core, "MSGS\\B", BaseRangeEnd::kHighest), -2)
        << c.what;
    EXPECT_EQ(ReadBaseRange(core, "MSGS\\B", BaseRangeEnd::kLowest), -2)
        << c.what;
    // Two calls give two equal entries, since nothing remembers an earlier failure. Each ends with
    // the activity text that was set at the time.
    EXPECT_EQ(t.ReadFile("ERROR.LOG"),
              "<01-26-1993 10:30>  MessageBase Missing: MSGS\\B Messagebase "
              "MSGS\\B - verify it exists!\r\n"
              "<01-26-1993 10:30>  MessageBase Missing: MSGS\\B Messagebase "
              "MSGS\\B - verify it exists!\r\n")
        << c.what;
    EXPECT_NE(t.screen.History().find("MessageBase Missing: MSGS\\B"),
              std::string::npos);
    EXPECT_EQ(core.trap.activityText, "");
  }
}

TEST(ReadBaseRange, MissingDirectoryIsMissingBase) {
  TestHost t;
  EXPECT_EQ(ReadBaseRange(t.core(), "NODIR\\B", BaseRangeEnd::kHighest), -2);
  EXPECT_NE(t.ReadFile("ERROR.LOG").find("MessageBase Missing: NODIR\\B"),
            std::string::npos);
}

}  // namespace
}  // namespace velt
