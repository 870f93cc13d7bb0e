// The conference names of CONTROL.DAT, from a real board's file and from
// damaged ones.
#include "processor/stores/control_dat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/fakes/test_util.h"

namespace velt {
namespace {

// The ten lines before the count.
const std::string kBoardLines =
    "The Hub\r\nTown\r\n555-1212\r\nSYSOP\r\n0,HUB\r\n12-25-1993,10:30:00\r\n"
    "USER\r\n\r\n0\r\n3\r\n";

TEST(ControlDat, ConferenceNamesAsFarAsTheFileHoldsThem) {
  struct Case {
    std::string name;
    std::string bytes;
    std::map<int, std::string> names;
  };
  // The blank eighth line of kBoardLines must count as a line, or the count would be looked for
  // one line too late. A count of 1 takes two pairs and a count of 0 takes one. Where "x" stands
  // for the first number, the good pair after it is dropped too: reading ends there and does not
  // skip ahead.
  std::vector<Case> cases = {
      {"two conferences",
       kBoardLines + "1\r\n1\r\nMain Board  \r\n12\r\nTech Talk\r\nHELLO\r\n",
       {{1, "Main Board"}, {12, "Tech Talk"}}},
      {"line feeds only",
       "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n0\n40\nHam Radio\n",
       {{40, "Ham Radio"}}},
      {"the count larger than the pairs",
       kBoardLines + "9\r\n5\r\nFive\r\n6\r\n",
       {{5, "Five"}}},
      {"a number that is none",
       kBoardLines + "1\r\nx\r\nOne\r\n2\r\nTwo\r\n",
       {}},
      {"a negative count", kBoardLines + "-1\r\n1\r\nOne\r\n", {}},
      {"too short", "The Hub\r\nTown\r\n", {}},
      {"the count no number", kBoardLines + "many\r\n1\r\nOne\r\n", {}},
      {"a number given twice",
       kBoardLines + "1\r\n3\r\nA\r\n3\r\nB\r\n",
       {{3, "A"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ControlDatConferenceNames(c.bytes), c.names) << c.name;
}

TEST(ControlDat, ARealBoardsFileNamesItsMainBoard) {
  // Binary mode keeps the stored line ends as they are.
  std::ifstream in(platform::testing::SourceDir() +
                       "/fuzz/corpus/control_dat/pcboard15_control.dat",
                   std::ios::binary);
  // The extra parentheses make this a variable; without them the line would declare a function.
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty, and is reported here and not as a parse that
  // found no names.
  ASSERT_FALSE(bytes.empty());
  // Conference 0 is a valid number, since only negative ones are refused.
  EXPECT_EQ(ControlDatConferenceNames(bytes),
            (std::map<int, std::string>{{0, "Main Board"}}));
}

}  // namespace
}  // namespace velt
