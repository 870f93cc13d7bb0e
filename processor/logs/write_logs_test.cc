/*
 * Checks the texts written at the end of a run, byte for byte: run log records, conference report,
 * minutes used and caller log entries. The last test shows the closing steps on a fake screen. The
 * expected strings fix column widths, rounding and the marks for counts that are missing or too
 * wide, so a change of layout shows up here first.
 */
#include "processor/logs/write_logs.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_screen.h"

namespace velt {
namespace {

const platform::DateTime kNow{1993, 1, 26, 10, 30, 15, 2};

// Fills the text to 68 bytes, which with CR LF makes the 70 bytes of one run log record.
std::string Padded(std::string text) {
  text.resize(68, ' ');
  return text + "\r\n";
}

TEST(RunLog, HeaderRecords) {
  std::string header = RunLogHeader("VELT.EXE", "1.09U");
  const std::string rule(68, '\xC4');
  EXPECT_EQ(header.size(), 4 * kRunLogRecordSize);
  EXPECT_EQ(header,
            Padded("    VELT.EXE 1.09U LOG:") + Padded(rule) +
                Padded("  Date    Time   System *   Op   Count Tagged NoTag "
                       "Sysop Skipped") +
                Padded(rule));
}

// With runTotal at 0 the line is empty, which tells the caller to append nothing. The NoTag column
// is the run total less the tagged count: 42 - 40 = 2.
TEST(RunLog, LineOnlyForARunThatHandledMessages) {
  RunCounters c;
  EXPECT_EQ(RunLogLine(kNow, "MYHUB", "@", "EXPORT", c), "");
  c.runTotal = 42;
  c.taggedCount = 40;
  c.sysopCount = 1;
  c.skippedCount = 5;
  EXPECT_EQ(RunLogLine(kNow, "MYHUB", "@", "EXPORT", c),
            "01-26-93 10:30  MYHUB   @ EXPORT    42     40     2     1     5"
            "\r\n");
  // A count wider than its field is printed whole behind a "%" and pushes the rest of the line
  // right. The host id is cut to 8 characters.
  c.runTotal = 123456;
  c.taggedCount = 0;
  EXPECT_EQ(RunLogLine(kNow, "LONGHOSTID", "", "IMPORT", c),
            "01-26-93 10:30  LONGHOST  IMPORT %123456      0 %123456     1"
            "     5\r\n");
}

const std::string kReportTop =
    std::string(77, '-') + "\r\n" +
    "  MYHUB Conference Report                                [01-26-1993 "
    "10:30]\r\n" +
    std::string(77, '-') + "\r\n" +
    "   Conference   Local   Import     Export   (%Traffic)   Origin    "
    "(%Local)\r\n"
    "  ------------   ---   --------   --------   --------   --------   "
    "--------\r\n";
const std::string kReportRule =
    "  ------------   ---   --------   --------   --------   --------   "
    "--------\r\n";

TEST(ConferenceReport, CountedAndNeverCountedConferences) {
  const ReportRow rows[] = {
      {"Main Board", 0, 10, 30, 20},
      {"General Discussion", 7, 50, 12, 6},
      {"Never Counted", 1234, -1, -1, -1},
  };
  // The whole traffic is 40 + 62 - 2 = 100: a never-counted conference
  // takes part with its -1s.
  std::string report = ConferenceReport("MYHUB", kNow, rows);
  // Traffic is import plus export over the whole: (10 + 30) / 100 is 40.00. The local share is
  // origin over the row's own traffic: 20 / 40 is 50.00 and 6 / 62 is 9.68. The totals leave the
  // -1s out, so 26 / (60 + 42) gives 25.49.
  EXPECT_EQ(report, kReportTop +
                        "  Main Board       0         10         30     40.00"
                        "          20     50.00 \r\n"
                        "  General Disc     7         50         12     62.00"
                        "           6      9.68 \r\n"
                        "  Never Counte   %1234          -          -      0.00"
                        "           -      0.00 \r\n" +
                        kReportRule +
                        "  TOTALS           3         60         42          -"
                        "         26     25.49 \r\n");

  // 75 columns, but for the wide conference number.
  std::vector<size_t> widths;
  // Measures each line without its CR LF by stepping from one line end to the next.
  for (size_t at = 0, end; (end = report.find("\r\n", at)) != report.npos;
       at = end + 2)
    widths.push_back(end - at);
  // The 77 of the eighth line comes from "%1234", two characters wider than the 3-wide conference
  // column.
  EXPECT_EQ(widths,
            (std::vector<size_t>{77, 75, 77, 75, 75, 75, 75, 77, 75, 75}));
}

TEST(ConferenceReport, WideCountsPushTheLineRight) {
  // The only row carries the whole traffic, hence 100.00, and its zero counts print as dashes.
  const ReportRow rows[] = {{"Big", 1, 12345678, 0, 0}};
  std::string report = ConferenceReport("MYHUB", kNow, rows);
  EXPECT_NE(report.find("  Big              1  %12,345,678          -    "
                        "100.00           -      0.00 \r\n"),
            std::string::npos)
      << report;
}

// A count of 0 and a count of -1 both print as a dash, and the rows' shares stay at 0.00 although
// the traffic adds up to no positive number.
TEST(ConferenceReport, NothingCountedPrintsDashesInTheTotals) {
  const ReportRow rows[] = {{"Main Board", 0, -1, -1, -1},
                            {"Chat", 3, 0, 0, 0}};
  EXPECT_EQ(ConferenceReport("MYHUB", kNow, rows),
            kReportTop +
                "  Main Board       0          -          -      0.00"
                "           -      0.00 \r\n"
                "  Chat             3          -          -      0.00"
                "           -      0.00 \r\n" +
                kReportRule +
                "  TOTALS           2          -          -          -"
                "          -          -\r\n");
}

// The table gives the start first, while MinutesUsed takes the current time first. A time below
// the start has passed midnight: from 86370 to 30 is 60 seconds, so 2 minutes. Half a second
// rounds up, so 59.5 seconds count as 2 minutes where 59 count as 1.
TEST(MinutesUsed, WholeMinutesPlusOne) {
  const struct {
    double start, now;
    int minutes;
  } cases[] = {
      {36000, 36000, 1}, {36000, 36030, 1}, {36000, 36059, 1},
      {36000, 36060, 2}, {36000, 36119, 2}, {36000, 36059.5, 2},
      {86390, 20, 1},    {86370, 30, 2},    {85000, 400, 31},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MinutesUsed(c.now, c.start), c.minutes)
        << c.start << " to " << c.now;
}

// The entries come back in the order they are to be appended, and a run with 0 messages still gets
// its four.
TEST(CallerLogClosing, EntriesInOrder) {
  auto entries =
      CallerLogClosingEntries(0, "EXPORT", 1, kNow, "VELT.EXE", "1.09U");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].text, "0 messages EXPORTED");
  EXPECT_TRUE(entries[0].indented);
  EXPECT_EQ(entries[1].text, "Minutes Used: 1");
  EXPECT_TRUE(entries[1].indented);
  EXPECT_EQ(entries[2].text, "01-26-93 (10:30) VELT.EXE 1.09U Off Normally");
  EXPECT_FALSE(entries[2].indented);
  EXPECT_EQ(entries[3].text, std::string(62, '*'));
  EXPECT_FALSE(entries[3].indented);

  entries =
      CallerLogClosingEntries(42, "IMPORT", 14, kNow, "VELT.EXE", "1.09U");
  EXPECT_EQ(entries[0].text, "42 messages IMPORTED");
  EXPECT_EQ(entries[1].text, "Minutes Used: 14");
}

TEST(LogStepScreen, PanelBetweenPhasesAndTheDoneLine) {
  for (int rows : {25, 43}) {
    platform::FakeScreen screen(rows);
    Console console(screen);
    StatusPanel panel;
    panel.loopConf = 7;
    // Makes conference 7 the last one drawn, so that the step to conference 0 redraws row 11.
    panel.lastPanelConf = 7;
    panel.confName = "General Discussion";
    RunCounters counters;
    counters.runTotal = 3;

    ShowLogStep(console, panel, counters, 99, "Origin", rows, "Write Logs...",
                true);
    EXPECT_EQ(screen.TextAt(10, 3, 40),
              "Conf    0              Write Logs...    ")
        << rows;
    EXPECT_EQ(screen.TextAt(11, 3, 17), "Host    0 Origin ") << rows;
    EXPECT_EQ(panel.confName, "");

    ShowLogStep(console, panel, counters, 99, "Origin", rows, "Completed!",
                false);
    // The shorter status has to leave nothing of "Write Logs..." behind: row 10 is printed again
    // first, which blanks columns 36 to 38.
    EXPECT_EQ(screen.TextAt(10, 24, 15), "  Completed!   ") << rows;
    EXPECT_EQ(screen.TextAt(11, 3, 17), "Host    0 Origin ") << rows;

    // The panel left the window on the message area; the done line has to open it to the full
    // screen before it scrolls.
    ShowDoneLine(console, rows, "VELT.EXE", "EXPORT", "MYHUB");
    EXPECT_EQ(screen.WindowTop(), 1);
    EXPECT_EQ(screen.WindowBottom(), rows);
    EXPECT_EQ(screen.TextAt(rows - 1, 1, 28), "VELT.EXE EXPORT MYHUB done. ")
        << rows;
    EXPECT_EQ(screen.CellAt(rows - 1, 1).attr, 0x0E);
    // The line end after "done." scrolls once more, so the bottom row is left blank.
    EXPECT_EQ(screen.TextAt(rows, 1, 80), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace velt
