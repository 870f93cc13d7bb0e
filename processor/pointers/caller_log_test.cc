/*
 * Runs the caller log on the files of a BoardHost and compares the bytes on disk with records that
 * Record builds without the production padding code. The cases cover the separator, the node
 * suffix, both entry forms and a run with no log configured.
 */
#include "processor/pointers/caller_log.h"

#include <gtest/gtest.h>

#include "processor/pointers/testing/small_board.h"

namespace velt {
namespace {

using testing::BoardHost;

// Like the writer, resize both pads and cuts, so a text longer than 62 characters still gives one
// 64-byte record.
std::string Record(const std::string& text) {
  std::string r = text;
  r.resize(62, ' ');
  return r + "\r\n";
}

const std::string kSeparator = Record(std::string(62, '*'));

TEST(CallerLog, SeparatorOnlyWhenTheLastWholeRecordIsNotOne) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    int64_t records;
  };
  // Its first character is a blank, so when this record is last the separator is due.
  const std::string entry = Record("      an entry");
  const Case cases[] = {
      {"absent", "", kSeparator, 1},
      {"ends with separator", entry + kSeparator, entry + kSeparator, 2},
      {"ends with an entry", kSeparator + entry,
       kSeparator + entry + kSeparator, 3},
      // The torn tail does not count; the separator goes after the last
      // whole record.
      {"torn tail", kSeparator + entry + "*partial",
       kSeparator + entry + kSeparator, 3},
  };
  for (const Case& c : cases) {
    // A new host for each case keeps one case's log from becoming the next one's starting content.
    BoardHost t;
    if (!c.before.empty()) t.WriteFile("LOGS/CALLER", c.before);
    // Makes the LOGS directory exist for the "absent" case too: opening creates a missing file,
    // but a missing directory ends the run.
    t.WriteFile("LOGS/.keep", "");
    testing::HostPieces& run = t.state();
    run.settings.callerLogPath = "LOGS\\CALLER";
    OpenCallerLog(run.core, run.files, run.settings.callerLogPath,
                  run.settings.nodeNum);
    // In the torn case "*partial" begins at byte 128 and is 8 bytes long, so the 64-byte separator
    // written there covers it whole.
    EXPECT_EQ(t.ReadFile("LOGS/CALLER").substr(0, c.after.size()), c.after)
        << c.what;
    // The count includes the separator just written: two whole records and a new separator give 3.
    EXPECT_EQ(run.files.callerLogRecords, c.records) << c.what;
  }
}

TEST(CallerLog, NodeNumberIsAppendedToTheName) {
  BoardHost t;
  t.WriteFile("LOGS/.keep", "");
  testing::HostPieces& run = t.state();
  run.settings.callerLogPath = "LOGS\\CALLER";
  run.settings.nodeNum = 2;
  OpenCallerLog(run.core, run.files, run.settings.callerLogPath,
                run.settings.nodeNum);
  EXPECT_EQ(t.ReadFile("LOGS/CALLER2"), kSeparator);
  EXPECT_NE(t.screen.History().find("Opening CALLERS Log File"),
            std::string::npos);
  EXPECT_NE(t.screen.History().find("[LOGS\\CALLER2]"), std::string::npos);
  // Node 0 adds no suffix, and 12 is appended as both digits, without padding.
  EXPECT_EQ(CallerLogName("C:\\PCB\\CALLER", 0), "C:\\PCB\\CALLER");
  EXPECT_EQ(CallerLogName("C:\\PCB\\CALLER", 12), "C:\\PCB\\CALLER12");
}

TEST(CallerLog, EntriesAreWholeRecordsInBothForms) {
  BoardHost t;
  testing::HostPieces& run = t.state();
  run.settings.callerLogPath = "CALLER";
  OpenCallerLog(run.core, run.files, run.settings.callerLogPath,
                run.settings.nodeNum);
  AppendCallerLogEntry(
      run.files, "01-26-93 (10:30) VELT.EXE 1.09U (Event) (G) EXPORT MYHUB",
      CallerLogForm::kFullWidth);
  AppendCallerLogEntry(run.files, "Main Board  : 12 messages",
                       CallerLogForm::kIndented);
  // Seventy characters overrun both forms: 56 remain behind the six blanks here, and 62 at full
  // width below.
  AppendCallerLogEntry(run.files, std::string(70, 'L'),
                       CallerLogForm::kIndented);
  AppendCallerLogEntry(run.files, std::string(70, 'F'),
                       CallerLogForm::kFullWidth);
  EXPECT_EQ(
      t.ReadFile("CALLER"),
      kSeparator +
          Record("01-26-93 (10:30) VELT.EXE 1.09U (Event) (G) EXPORT MYHUB") +
          Record("      Main Board  : 12 messages") +
          Record("      " + std::string(56, 'L')) +
          Record(std::string(62, 'F')));
  // The separator and four entries.
  EXPECT_EQ(run.files.callerLogRecords, 5);
}

TEST(CallerLog, NothingWithoutASetting) {
  BoardHost t;
  testing::HostPieces& run = t.state();
  OpenCallerLog(run.core, run.files, run.settings.callerLogPath,
                run.settings.nodeNum);
  // The handle is still null, so the entry must be dropped without a write.
  AppendCallerLogEntry(run.files, "ignored", CallerLogForm::kFullWidth);
  EXPECT_FALSE(run.files.callerLog);
  EXPECT_EQ(t.screen.History().find("CALLERS"), std::string::npos);
}

}  // namespace
}  // namespace velt
