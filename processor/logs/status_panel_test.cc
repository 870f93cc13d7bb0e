/*
 * Checks the panel on a fake screen, and the choice of its origin text on its own. The fixture
 * keeps one panel and one screen through a test, so a second Show meets the row cache and
 * lastPanelConf left by the first. The counting test sets such a kept panel beside a new one at
 * every step, because a row counted up in place has to read the same as one formatted from
 * scratch.
 */
#include "processor/logs/status_panel.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_screen.h"

namespace velt {
namespace {

constexpr uint8_t kBlackOnGrey = 0x70;
// White 0x0F on light grey 0x70 with the blink bit 0x80 gives 0xFF.
constexpr uint8_t kBlinkWhiteOnGrey = 0xFF;

// Counts the writes that went to one row, which tells a row drawn again from one left alone even
// when the text would be the same.
int PutsOnRow(const platform::FakeScreen& s, int row) {
  int n = 0;
  for (const auto& p : s.puts()) n += p.row == row;
  return n;
}

class StatusPanelTest : public ::testing::TestWithParam<int> {
 protected:
  int rows() const { return GetParam(); }
  platform::FakeScreen screen{GetParam()};
  Console console{screen};
  StatusPanel panel;
  RunCounters counters;

  void Show(std::string_view origin = "Our origin") {
    ShowStatusPanel(console, panel, counters, 1234567, origin, rows());
  }
};

TEST_P(StatusPanelTest, FillsRowsTenAndElevenAndShowsTheStatusOnce) {
  panel.loopConf = 5;
  panel.hostConfShown = 12;
  panel.confName = "General Discussion";
  panel.statusText = "Working...";
  // These counts are the base for the second refresh, where 12 and 1234 each go up by one and keep
  // their digits, so the cached text is counted up in place.
  counters.confMsgCount = 12;
  counters.runTotal = 1234;
  Show();

  // The name field is 11 wide and cuts "General Discussion" to "General Dis". The status text is
  // printed over the finished row from column 26.
  EXPECT_EQ(screen.TextAt(10, 1, 80),
            "  Conf    5 General Dis  Working...         Processed:     12  "
            "1,234  1,234,567 ");
  EXPECT_EQ(screen.TextAt(11, 1, 80),
            "  Host   12 Our origin" + std::string(57, ' ') + " ");
  EXPECT_EQ(screen.CellAt(10, 3).attr, kBlackOnGrey);
  EXPECT_EQ(screen.CellAt(11, 79).attr, kBlackOnGrey);
  EXPECT_EQ(screen.CellAt(10, 26).attr, kBlinkWhiteOnGrey);
  EXPECT_EQ(screen.CellAt(10, 35).attr, kBlinkWhiteOnGrey);
  // "Working..." has 10 characters and covers columns 26 to 35, so column 36 still has the row's
  // own colours.
  EXPECT_EQ(screen.CellAt(10, 36).attr, kBlackOnGrey);
  EXPECT_TRUE(panel.statusText.empty());
  EXPECT_EQ(panel.lastPanelConf, 5);
  EXPECT_EQ(screen.WindowTop(), 14);
  EXPECT_EQ(screen.WindowBottom(), rows() - 1);
  EXPECT_EQ(screen.Attribute(), 0x07);

  // The next refresh in the same conference redraws row 10 without the
  // status text and leaves row 11 alone.
  counters.confMsgCount = 13;
  counters.runTotal = 1235;
  Show("not drawn");
  EXPECT_EQ(screen.TextAt(10, 3, 77),
            "Conf    5 General Dis                     Processed:     13  "
            "1,235  1,234,567");
  EXPECT_EQ(screen.CellAt(10, 26).attr, kBlackOnGrey);
  // Still the one write from the first refresh: loopConf equals lastPanelConf, so HostRowDue is
  // false and "not drawn" is ignored.
  EXPECT_EQ(PutsOnRow(screen, 11), 1);
  EXPECT_EQ(screen.TextAt(11, 13, 10), "Our origin");

  // A new conference draws row 11 again.
  panel.loopConf = 6;
  panel.hostConfShown = -1;
  Show("Other origin");
  EXPECT_EQ(screen.TextAt(11, 3, 24), "Host   -1 Other origin  ");
}

// Row 10 counted up from message to message reads as the row shown afresh
// with the same counts: across a carry, a new digit, a new comma group, a
// count past its field, a count that stands still, and counts that jump or
// were damaged (negative).
TEST(StatusPanelCounts, CountedUpReadsAsShownAfresh) {
  // From 1000, 2000, 99999 to 1001, 2001, 100000 the first two counts go up in place; the third
  // runs out of digits to carry into, so the counts are all formatted anew.
  struct Step {
    int32_t conf, run, lifetime;
  } steps[] = {{0, 0, -3},
               {1, 1, -2},
               {9, 9, -1},
               {10, 10, 0},
               {11, 11, 1},
               {999, 1999, 99998},
               {1000, 2000, 99999},
               {1001, 2001, 100000},
               {1002, 99999, 2147483646},
               {1003, 100000, 2147483647},
               {1004, 100001, 2147483647},
               {1004, 100009, 7},
               {1005, 100010, 8}};
  // Kept across the steps so that its cached row is reused; the fresh panel below starts at
  // kNeverDrawn and has to format its row.
  platform::FakeScreen kept;
  Console keptConsole{kept};
  StatusPanel keptPanel;
  keptPanel.confName = "Echo 1";
  for (const Step& step : steps) {
    RunCounters counters;
    counters.confMsgCount = step.conf;
    counters.runTotal = step.run;
    ShowStatusPanel(keptConsole, keptPanel, counters, step.lifetime, "", 25);
    platform::FakeScreen fresh;
    Console freshConsole{fresh};
    StatusPanel freshPanel;
    freshPanel.confName = "Echo 1";
    ShowStatusPanel(freshConsole, freshPanel, counters, step.lifetime, "", 25);
    EXPECT_EQ(kept.RowText(10), fresh.RowText(10))
        << step.conf << " " << step.run << " " << step.lifetime;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StatusPanelTest, ::testing::Values(25, 43, 50));

TEST(PanelOriginText, ChoosesTheTagLineOfTheConference) {
  std::array<std::string, 10> local{"Local zero", "Local one", "Local two"};
  std::array<std::string, 10> host{"MYHUB", "Host one", "Host two"};
  std::vector<int16_t> idx{0, 2, 1, 11};
  struct Case {
    bool importing;
    int conf;
    std::string_view expected;
  } cases[] =
      {
          {false, 0, "Local zero"}, {false, 1, "Local two"},
          {true, 1, "Host two"},    {true, 2, "Host one"},
          {false, 3, ""},  // a tag number past the tag lines
          {false, 4, ""},  // a conference past the table
          {true, -1, ""},
      };
  for (const Case& c : cases)
    EXPECT_EQ(PanelOriginText(c.importing, local, host, idx, c.conf),
              c.expected)
        << c.importing << " " << c.conf;
}

}  // namespace
}  // namespace velt
