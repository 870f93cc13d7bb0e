// The processing screen on 25 and 43 rows, as the export scan finds it,
// and the message window scrolling with its sides.
#include <gtest/gtest.h>

#include <string>

#include "processor/core/screen_layout.h"
#include "processor/run/testing/run_bench.h"
#include "processor/session/session.h"

namespace velt {
namespace {

using testing::RunBench;

const std::string kTop = "\xDA" + std::string(78, '\xC4') + "\xBF";
const std::string kSide = "\xB3" + std::string(78, ' ') + "\xB3";
const std::string kBottom = "\xC0" + std::string(78, '\xC4') + "\xD9";

TEST(ProcessingScreen, BoxesPanelAndTitleOn25And43Rows) {
  for (int rows : {25, 43}) {
    RunBench b(rows);
    b.WriteBoard();
    b.WriteConfig({"TAG=My Board"});
    b.WritePointers({"5", "-2", "120"});
    std::vector<std::string> grid;
    std::vector<uint8_t> attrs;
    b.scans.exportScan = [&](Session& s, const ExportScanRequest& r) {
      // Conference 2's scan: the panel's rows 10 and 11 are its own.
      if (r.conf == 2) {
        for (int row = 1; row <= rows; ++row) {
          grid.push_back(b.t.screen.RowText(row));
          attrs.push_back(b.t.screen.CellAt(row, 1).attr);
        }
        // Message lines scroll in rows 14 to rows - 1 with their sides.
        for (int i = 1; i <= rows; ++i) {
          s.core.console.Locate(rows - 1, 2);
          s.core.console.Print("line " + std::to_string(i));
          WindowNewLine(s.core);
        }
      }
      return ExportScanResult{r.lastMessage, 0, false};
    };
    b.Run("EXPORT MYHUB");
    ASSERT_EQ(grid.size(), static_cast<size_t>(rows)) << rows;
    // The banner, the legend and the status box.
    EXPECT_EQ(grid[1].substr(2, 8), "VELT.EXE") << rows;
    EXPECT_EQ(grid[5].substr(0, 9), " FLAGS:  ") << rows;
    EXPECT_EQ(grid[8], kTop) << rows;
    EXPECT_EQ(attrs[8], 0x78) << rows;  // dark grey on light grey
    EXPECT_EQ(grid[9],
              "\xB3 Conf    2 Echo Talk                       Processed:      "
              "0      0          0\xB3")
        << rows;
    EXPECT_EQ(grid[10],
              "\xB3 Host    7  \xFE Velt 1.09U:My Board                      "
              "                       \xB3")
        << rows;
    EXPECT_EQ(grid[11], kBottom) << rows;
    // The message window's box.
    EXPECT_EQ(grid[12], kTop) << rows;
    EXPECT_EQ(attrs[12], 0x17) << rows;  // light grey on blue
    EXPECT_EQ(grid[rows - 1], kBottom) << rows;
    EXPECT_EQ(grid[rows - 4].substr(27, 24), "Processing MYHUB Mail...")
        << rows;
    EXPECT_EQ(b.t.screen.puts().size() > 0, true);
    bool titled = false;
    for (const auto& p : b.t.screen.puts())
      if (p.text == "Processing MYHUB Mail..." && p.row == rows - 3 &&
          p.col == 28 && p.attr == 0x1D)
        titled = true;
    EXPECT_TRUE(titled) << rows;
    // "Working..." was shown once on the panel, in blinking white.
    int working = 0;
    for (const auto& p : b.t.screen.puts())
      if (p.text == "Working..." && p.row == 10 && p.col == 26 &&
          p.attr == 0xFF)
        ++working;
    EXPECT_EQ(working, 1) << rows;
  }
}

TEST(ProcessingScreen, MessageWindowScrollsWithItsSides) {
  const int rows = 25;
  RunBench b(rows);
  b.WriteBoard();
  b.WriteConfig();
  b.WritePointers({"5", "-2", "120"});
  std::vector<std::string> after;
  b.scans.exportScan = [&](Session& s, const ExportScanRequest& r) {
    if (after.empty()) {
      for (int i = 1; i <= 15; ++i) {
        s.core.console.Locate(rows - 1, 2);
        s.core.console.Colors(7, 1);
        s.core.console.Print("line " + std::to_string(i));
        WindowNewLine(s.core);
      }
      for (int row = 1; row <= rows; ++row)
        after.push_back(b.t.screen.RowText(row));
    }
    return ExportScanResult{r.lastMessage, 0, false};
  };
  b.Run("EXPORT MYHUB");
  ASSERT_EQ(after.size(), static_cast<size_t>(rows));
  // Rows 14 to 23 hold lines 6 to 15, row 24 the fresh bottom line; the
  // frame above and below stays.
  EXPECT_EQ(after[12], kTop);
  for (int row = 14; row <= 23; ++row) {
    std::string text = "line " + std::to_string(row - 8);
    EXPECT_EQ(after[row - 1],
              "\xB3" + text + std::string(78 - text.size(), ' ') + "\xB3")
        << row;
  }
  EXPECT_EQ(after[23], kSide);
  EXPECT_EQ(after[24], kBottom);
  EXPECT_EQ(after[8].substr(0, 3), "\xDA\xC4\xC4");  // the status box
}

}  // namespace
}  // namespace velt
