// CONVERT lines, the stop on a conference that is too high, and the maps
// built from them.
#include "processor/run/conference_maps.h"

#include <string>
#include <vector>

#include "processor/core/colours.h"
#include "processor/run/testing/config_bench.h"

namespace velt {
namespace {

TEST_F(ConfigTest, ConvertReadsLocalHostAndTagLine) {
  struct {
    const char* value;
    int local, host, tag;
  } cases[] = {
      {"12", 12, 12, 0},    {"12,3:4", 12, 3, 4},  {"12,3:12", 12, 3, 0},
      {"12:5", 12, 12, 5},  {"12,3:-1", 12, 3, 0}, {" 7 , 8 : 9", 7, 8, 9},
      {"20,-1", 20, -1, 0},  // the highest entry: local = confCount
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ConfigBench t;
    t.run().confCount = 20;
    SetConfigurationDefaults(t.run());
    t.Apply({std::string("CONVERT=") + c.value});
    EXPECT_EQ(t.run().config.maps.confMap[static_cast<size_t>(c.local)],
              c.host);
    EXPECT_EQ(t.run().config.maps.confTagIdx[static_cast<size_t>(c.local)],
              c.tag);
    EXPECT_EQ(t.run().config.maps.maxLocal, c.local);
    // maxHost starts at 0 and a negative host does not lower it, so "20,-1" stores -1 in the map
    // yet leaves maxHost at 0.
    EXPECT_EQ(t.run().config.maps.maxHost, c.host < 0 ? 0 : c.host);
  }
}

// The two lines after the bad one show where reading ends: hostSysop stays empty and RUN starts no
// command. Load still returns true.
TEST_F(ConfigTest, ConferenceTooHighStopsAtThatLine) {
  run().confCount = 20;
  WriteConfig({"SYSOP=Jane", "CONVERT=99,3", "HOSTSYSOP=Hub", "RUN=never"});
  EXPECT_TRUE(Load());
  EXPECT_EQ(ErrorLog(), LogLine("Conference number too high! - 99"));
  EXPECT_EQ(AttrOf("Conference number too high! - 99"), kYellow);
  EXPECT_TRUE(host.commands.commands().empty());
  EXPECT_EQ(run().config.settings.hostSysop, "");
}

TEST_F(ConfigTest, NegativeLocalConferenceStopsLikeOneTooHigh) {
  EXPECT_THROW(Apply({"CONVERT=-2,5"}), RunEnd);
  // The dash is followed by a blank for 99 but by the minus sign for -2, hence the double dash.
  EXPECT_EQ(ErrorLog(), LogLine("Conference number too high! --2"));
  for (int16_t mapped : run().config.maps.confMap) EXPECT_EQ(mapped, -1);
}

TEST_F(ConfigTest, ConferenceTooHighIsShownAsTyped) {
  // These digits fit no integer type, so the message has to come from the text of the line and not
  // from a converted number.
  EXPECT_THROW(Apply({"CONVERT=99999999999999999999999,5"}), RunEnd);
  EXPECT_EQ(ErrorLog(),
            LogLine("Conference number too high! - 99999999999999999999999"));
}

TEST_F(ConfigTest, MapsAndSavedCopies) {
  // Local 2 is first sent to host 6 and then to -1. The second line clears the mapping but maxHost
  // stays 6, so hostMap keeps seven entries, the last of them -1.
  Apply({"CONVERT=0,4", "CONVERT=3,5", "CONVERT=7,5:2", "CONVERT=2,6",
         "CONVERT=2,-1", "CONVERT=1,2"});
  BuildConferenceMaps(run());
  EXPECT_EQ(run().config.maps.maxLocal, 7);
  EXPECT_EQ(run().config.maps.maxHost, 6);
  // Host 5 is named by locals 3 and 7: the higher wins. Host 6 was taken
  // out of the exchange again.
  EXPECT_EQ(run().config.maps.hostMap,
            (std::vector<int16_t>{-1, -1, 1, -1, 0, 7, -1}));
  // Entry 0 of both copies stays 0.
  EXPECT_EQ(run().config.maps.confMapSaved,
            (std::vector<int16_t>{0, 2, -1, 5, -1, -1, -1, 5}));
  // This copy differs from hostMap in entry 0 alone, which is 0 here and -1 there.
  EXPECT_EQ(run().config.maps.hostMapSaved,
            (std::vector<int16_t>{0, -1, 1, -1, 0, 7, -1}));
}

TEST_F(ConfigTest, NoConvertLinesGiveOneEntryMaps) {
  // Both maxima are 0 without CONVERT lines, and each map has one entry more than its maximum.
  BuildConferenceMaps(run());
  EXPECT_EQ(run().config.maps.maxLocal, 0);
  EXPECT_EQ(run().config.maps.maxHost, 0);
  EXPECT_EQ(run().config.maps.hostMap, (std::vector<int16_t>{-1}));
  EXPECT_EQ(run().config.maps.confMapSaved, (std::vector<int16_t>{0}));
  EXPECT_EQ(run().config.maps.hostMapSaved, (std::vector<int16_t>{0}));
}

}  // namespace
}  // namespace velt
