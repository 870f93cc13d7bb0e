// The logs of whole runs, byte by byte: the run log, the conference report,
// the weekday log, REP.LOG, the all-message log and the caller log.
#include <gtest/gtest.h>

#include <string>

#include "processor/logs/run_counters.h"
#include "processor/run/testing/run_bench.h"
#include "processor/session/message_tick.h"
#include "processor/session/session.h"

namespace velt {
namespace {

using testing::PtrRecord;
using testing::RunBench;

// Parentheses are needed here: braces would make a two-character string from the values 72 and C4
// instead of a rule of 72 characters.
const std::string kRule72(72, '\xC4');
const std::string kRule68(68, '\xC4');

// Pads a run-log line to 68 characters before the line end. The text may hold 68 at most: a longer
// one would wrap the unsigned subtraction and make the string constructor throw.
std::string Record68(const std::string& text) {
  return text + std::string(68 - text.size(), ' ') + "\r\n";
}

// Lays out a caller-log line of exactly 62 characters plus the line end. The indent of six counts
// towards the 62 and longer text is cut, so the indented "5 messages EXPORTED" is followed by 62 -
// 6 - 19 = 37 spaces.
std::string Caller(const std::string& text, bool indented = false) {
  std::string t = indented ? "      " + text : text;
  t.resize(62, ' ');
  return t + "\r\n";
}

// An export of 3 messages from conference 0 (2 with our origin, all
// tagged) and 2 from conference 2; the pack "moves" the work files into
// the reply packet and keeps REP.LOG's bytes for the test.
struct ExportOfFive {
  // Both lambdas keep this object's address, so it must stay alive and in place until the run is
  // over, and it must be built before b.Run.
  explicit ExportOfFive(RunBench& b) : bench(b) {
    b.scans.exportScan = [this](Session& s, const ExportScanRequest& r) {
      int count = r.conf == 0 ? 3 : 2;
      bench.t.WriteFile("WORK/MYHUB.MSG", std::string(128 * 3, 'q'));
      for (int i = 0; i < count; ++i) {
        // Tagging only the messages of conference 0 gives the run log 3 tagged and, of the 5
        // messages ticked, 2 untagged.
        if (r.conf == 0) ++s.counters.taggedCount;
        (void)MessageTick(s);
      }
      // The new last message follows from the old pointer: 5 + 3 = 8 and 120 + 2 = 122. The 2 is
      // the origin count that the report shows for Main Board.
      return ExportScanResult{r.lastMessage + count, r.conf == 0 ? 2 : 0,
                              false};
    };
    b.t.commands.set_action([this](const std::string& shell) {
      if (shell.rfind("PKZIP", 0) == 0) {
        // REP.LOG is read while the packer command runs, because clean-up deletes it before the
        // test could look.
        repLog = bench.t.ReadFile("WORK/REP.LOG");
        bench.t.WriteFile("MYHUB.REP", "packed");
      }
      return 0;
    });
  }
  RunBench& bench;
  std::string repLog;
};

TEST(WholeRunLogs, AnExportOfFiveMessages) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"CALLERLOG=CALLER", "SUPERLOG=ALLMSG.LOG", "TAG=My Board"});
  b.WritePointers({"5", "-2", "120"});
  ExportOfFive run(b);
  b.Run("EXPORT MYHUB");

  // Conference 1 starts with pointer -2 and is not scanned, so its record keeps -2 and zero
  // counts. Names are cut to eight characters.
  EXPECT_EQ(b.t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "8", "0", "3", "2") +
                PtrRecord("Local Ch", "-2", "0", "0", "0") +
                PtrRecord("Echo Tal", "122", "0", "2", "0"));
  EXPECT_EQ(b.t.ReadFile("VELT.LOG"),
            Record68("    VELT.EXE 1.09U LOG:") + Record68(kRule68) +
                Record68("  Date    Time   System *   Op   Count Tagged NoTag "
                         "Sysop Skipped") +
                Record68(kRule68) +
                "01-26-93 10:30  MYHUB   @ EXPORT     5      3     2     0 "
                "    0\r\n");
  // Traffic is a conference's share of the 5 exported messages: 3 / 5 = 60.00 and 2 / 5 = 40.00.
  // The last column divides the origin count by the conference's own exports, 2 / 3 = 66.67, and
  // in the totals 2 / 5 = 40.00.
  EXPECT_EQ(b.t.ReadFile("MYHUB.RPT"),
            std::string(77, '-') + "\r\n" +
                "  MYHUB Conference Report                                "
                "[01-26-1993 10:30]\r\n" +
                std::string(77, '-') + "\r\n" +
                "   Conference   Local   Import     Export   (%Traffic)   "
                "Origin    (%Local)\r\n"
                "  ------------   ---   --------   --------   --------   "
                "--------   --------\r\n"
                "  Main Board       0          -          3     60.00     "
                "      2     66.67 \r\n"
                "  Echo Talk        2          -          2     40.00     "
                "      -      0.00 \r\n"
                "  ------------   ---   --------   --------   --------   "
                "--------   --------\r\n"
                "  TOTALS           2          -          5          -     "
                "     2     40.00 \r\n");
  // One header for the two conferences, as packed.
  EXPECT_EQ(run.repLog,
            "\r\n" + kRule72 + "\r\n" +
                "        Conference Operations Log       01-26-1993 "
                "10:30:06\r\n"
                "  Origin:  \xFE Velt 1.09U:My Board\r\n"
                "  Destin:  \xFE Velt 1.09U:MYHUB\r\n" +
                kRule72 + "\r\n" +
                "Main Board        3\r\n"
                "Echo Talk         2\r\n");
  // The bench's clock stands on a Tuesday, which names the file. The 2 local messages are those of
  // Echo Talk, whose scan raised no taggedCount.
  EXPECT_EQ(
      b.t.ReadFile("VERBOSE.TUE"),
      "\r\n" + kRule72 + "\r\n" +
          "      Conference Operations Log     01-26-1993 10:30:06\r\n" +
          kRule72 + "\r\n" +
          "MYHUB    Main Board   - EXPORT      3         (Local   0)\r\n"
          "MYHUB    Echo Talk    - EXPORT      2         (Local   2)\r\n");
  // This log is opened at 10:30:00, before the pause; the headers stamped 10:30:06 come after its
  // six one-second waits.
  EXPECT_EQ(b.t.ReadFile("ALLMSG.LOG"),
            std::string(79, '-') + "\r\n" +
                "  VELT.EXE MessageLog opened 01-26-1993 10:30:00 during "
                "EXPORT MYHUB\r\n\r\n"
                "Main Board   EXPORT      3 messages (MYHUB   )\r\n"
                "Echo Talk    EXPORT      2 messages (MYHUB   )\r\n");
  // A run of a few seconds is still entered as 1 minute.
  EXPECT_EQ(b.t.ReadFile("CALLER"),
            std::string(62, '*') + "\r\n" +
                Caller("01-26-93 (10:30) VELT.EXE 1.09U (Event) (G) EXPORT "
                       "MYHUB") +
                Caller("Main Board  : 3 messages", true) +
                Caller("Echo Talk   : 2 messages", true) +
                Caller("5 messages EXPORTED", true) +
                Caller("Minutes Used: 1", true) +
                Caller("01-26-93 (10:30) VELT.EXE 1.09U Off Normally") +
                std::string(62, '*') + "\r\n");
  // The work files went into the packet; REP.LOG is deleted at clean-up.
  EXPECT_FALSE(b.t.Exists("WORK/REP.LOG"));
  // The count 5 is stored in four bytes, lowest first. The explicit length is needed because a
  // plain literal would end at its first zero byte.
  EXPECT_EQ(b.t.ReadFile("MSGCOUNT.BIN"), std::string("\x05\0\0\0", 4));
}

// The same export with DAILY=N: no weekday log is created and the all-message log gets no
// conference lines, yet REP.LOG, which goes into the packet, still has both.
TEST(WholeRunLogs, DailyOffKeepsOnlyRepLog) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"DAILY=N", "SUPERLOG=ALLMSG.LOG"});
  b.WritePointers({"5", "-2", "120"});
  ExportOfFive run(b);
  b.Run("EXPORT MYHUB");
  EXPECT_FALSE(b.t.Exists("VERBOSE.TUE"));
  EXPECT_EQ(b.t.ReadFile("ALLMSG.LOG").find("messages (MYHUB"),
            std::string::npos);
  EXPECT_NE(run.repLog.find("Main Board        3\r\n"
                            "Echo Talk         2\r\n"),
            std::string::npos);
  // The first and the last match coincide only when the title is not repeated, so the second
  // conference added no header of its own.
  EXPECT_EQ(run.repLog.find("Conference Operations Log"),
            run.repLog.rfind("Conference Operations Log"));
}

TEST(WholeRunLogs, AnImportOfNothingAcrossMidnight) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"CALLERLOG=CALLER", "QWKPATH=QWK"});
  b.WritePointers({"5", "-2", "120"});
  b.t.WriteFile("QWK/MYHUB.QWK", "a packet");
  b.t.WriteFile("VELT.LOG", Record68("an old run log"));
  // The log to delete is chosen after the pause, when it is Wednesday. A day taken at the start of
  // the run would have picked VERBOSE.WED and left this file.
  b.t.WriteFile("VERBOSE.THU", "last week's\r\n");
  // Three seconds before midnight on a Tuesday (weekday 2). The pause waits six seconds, so
  // processing starts on Wednesday.
  b.t.clock.Set({1993, 1, 26, 23, 59, 57, 2});
  b.Run("IMPORT MYHUB");
  // No messages: no run line, and an old run log gets no second header.
  EXPECT_EQ(b.t.ReadFile("VELT.LOG"), Record68("an old run log"));
  const std::string log = b.t.ReadFile("CALLER");
  // The pause took the run past midnight before its caller-log entry.
  EXPECT_NE(log.find(Caller("01-27-93 (00:00) VELT.EXE 1.09U (Event) (G) "
                            "IMPORT MYHUB") +
                     Caller("0 messages IMPORTED", true) +
                     Caller("Minutes Used: 1", true) +
                     Caller("01-27-93 (00:00) VELT.EXE 1.09U Off Normally")),
            std::string::npos)
      << log;
  EXPECT_NE(b.t.ReadFile("MYHUB.RPT").find("[01-27-1993 00:00]"),
            std::string::npos);
  // Processing began on Wednesday: Thursday's log goes.
  EXPECT_FALSE(b.t.Exists("VERBOSE.THU"));
}

}  // namespace
}  // namespace velt
