/*
 * Runs the summary against a fake screen of 25, 43 and 50 rows and reads back its window, text,
 * colours and the derived skipped count. The redraw callback counts its calls and leaves the
 * colours and cursor that ShowRunSummary has to print from.
 */
#include "processor/logs/run_summary.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_screen.h"

namespace velt {
namespace {

class RunSummaryTest : public ::testing::TestWithParam<int> {};

TEST_P(RunSummaryTest, PrintsTheCountersAtTheFootOfTheMessageArea) {
  const int rows = GetParam();
  platform::FakeScreen screen(rows);
  Console console(screen);
  // Stands in for the message window's side bars: light grey on blue, the
  // cursor at column 2 of the bottom row.
  int redraws = 0;
  auto sides = [&] {
    ++redraws;
    console.Colors(7, 1);
    console.Locate(rows - 1, 2);
  };
  RunCounters counters;
  counters.runTotal = 42;
  counters.taggedCount = 40;
  counters.nonEchoCount = 3;
  counters.hostSkippedCount = 2;
  counters.zkTagCount = 1;

  ShowRunSummary(console, counters, "EXPORT", rows, sides);

  EXPECT_EQ(screen.WindowTop(), 14);
  EXPECT_EQ(screen.WindowBottom(), rows - 1);
  // One redraw after the window is set, one after the dashes and one after each of the six count
  // lines.
  EXPECT_EQ(redraws, 8);
  const struct {
    const char* text;
    uint8_t attr;
  } lines[] = {
      {"        --------", 0x1F},
      {"             42 Messages for EXPORT", 0x1F},
      {"             40 Tagged", 0x17},
      {"              2 Not tagged", 0x17},
      {"              3 Non-echo", 0x17},
      {"              2 Host skipped", 0x17},
      {"              1 ZK taglines", 0x17},
  };
  // Each line end on the bottom row scrolls the window, so the seven lines finish one row above
  // it: rows 17 to 23 of 25.
  int row = rows - 8;
  for (const auto& l : lines) {
    std::string text = l.text;
    EXPECT_EQ(screen.TextAt(row, 2, static_cast<int>(text.size())), text)
        << row;
    EXPECT_EQ(screen.CellAt(row, 2).attr, l.attr) << row;
    ++row;
  }
  EXPECT_EQ(counters.skippedCount, 5);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunSummaryTest, ::testing::Values(25, 43, 50));

}  // namespace
}  // namespace velt
