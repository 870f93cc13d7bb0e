// Finishing the tag lines: prefix, origin bracket, copies and the cut.
#include "processor/run/tag_lines.h"

#include <string>

#include "processor/core/identity.h"
#include "processor/run/testing/config_bench.h"

namespace velt {
namespace {

const std::string kLong(kLongTagPrefix);
const std::string kShort(kShortTagPrefix);

TEST_F(ConfigTest, DefaultTagLines) {
  // No lines were applied, so both lists hold just their defaults in entry 0, and the other nine
  // entries must come out as copies of it.
  FinishTagLines(run());
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(run().config.settings.localTags[i], kLong + "MISSING") << i;
    EXPECT_EQ(run().config.settings.hostTags[i], kLong + "MYHUB") << i;
  }
}

TEST_F(ConfigTest, ShortStyleAndCopiesOfEntryZero) {
  Apply({"VTAG=N", "TAG=My Board", "TAG3=Third", "HTAG9=Last"});
  FinishTagLines(run());
  EXPECT_EQ(run().config.settings.localTags[0], kShort + "My Board");
  EXPECT_EQ(run().config.settings.localTags[3], kShort + "Third");
  // No TAG5 line: the finished entry 0, not prefixed twice.
  EXPECT_EQ(run().config.settings.localTags[5], kShort + "My Board");
  // There is no HOST_TAG line here, so entry 1 copies the finished default, the host name.
  EXPECT_EQ(run().config.settings.hostTags[1], kShort + "MYHUB");
  EXPECT_EQ(run().config.settings.hostTags[9], kShort + "Last");
}

TEST_F(ConfigTest, OriginStyleAddsTheBracket) {
  Apply({"VTAG=ORIGIN", "TAG=My Board", "HOST_TAG=The Hub"});
  FinishTagLines(run());
  EXPECT_EQ(run().config.settings.localTags[0], " * ORIGIN:My Board [V109U]");
  // The copy carries the bracket once, since entry 0 had it before being copied.
  EXPECT_EQ(run().config.settings.localTags[7], " * ORIGIN:My Board [V109U]");
  EXPECT_EQ(run().config.settings.hostTags[0], " * ORIGIN:The Hub [V109U]");
}

TEST_F(ConfigTest, LongTagLinesAreCutTo79) {
  std::string text(100, 'x');
  // VTAG follows TAG here and still applies to it, because prefixes are added after all lines have
  // been read.
  Apply({"TAG=" + text, "VTAG=ORIGIN", "HTAG2=" + text});
  FinishTagLines(run());
  // The origin prefix takes 10 columns, leaving 69 of the 100 x's; the bracket falls wholly beyond
  // the cut.
  EXPECT_EQ(run().config.settings.localTags[0],
            (" * ORIGIN:" + text).substr(0, 79));
  EXPECT_EQ(run().config.settings.hostTags[2],
            (" * ORIGIN:" + text).substr(0, 79));
  // A copied entry keeps the cut length of 79 and does not grow by a second prefix.
  EXPECT_EQ(run().config.settings.localTags[4].size(), 79u);
}

}  // namespace
}  // namespace velt
