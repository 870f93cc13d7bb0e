// Message bases made by hand for the tests: a header record (and an index
// of zero entries) in the test's temporary directory.
#pragma once

#include <string>
#include <string_view>

namespace velt::testing {

class TestHost;

// The four MBF bytes of `value`.
std::string Mbf(double value);

// A header record: highest, lowest, active, bytes 12-15 00 00 80 A0, the
// lock field, and bytes 22-127 filled with "z" so a test can see that they
// are carried unchanged.
std::string BaseHeaderBytes(double highest, double lowest, double active,
                            std::string_view lock = "      ");

// Writes `name` (the header record alone) and `name`.ndx with `entries`
// zero entries, on host paths relative to the directory `dir` (a host path
// ending in "/") or the test directory.
void WriteBase(const std::string& dir, const std::string& name, double highest,
               double lowest, int entries, std::string_view lock = "      ",
               double active = 0);
void WriteBase(TestHost& t, const std::string& name, double highest,
               double lowest, int entries, std::string_view lock = "      ",
               double active = 0);

}  // namespace velt::testing
