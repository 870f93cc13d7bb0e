#include "processor/logs/unmapped_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace velt {
namespace {

// A pasted line must map what it says: the CONVERT= reader takes a number
// after ":" as the tag line's index, so a name's ":" may not reach it.
TEST(UnmappedReport, PasteLineKeepsNoColonOfTheName) {
  UnmappedConferences confs;
  confs[7] = {3, "Ham:2 Radio"};
  std::vector<int> free = {4};
  std::string report = UnmappedReport("MYHUB", {}, confs, free);
  EXPECT_NE(report.find("     7         3  Ham:2 Radio\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find(";CONVERT=4,7          ; Ham 2 Radio\r\n"),
            std::string::npos)
      << report;
}

}  // namespace
}  // namespace velt
