/*
 * Runs LogConferenceOperations against logs kept in memory and compares the exact bytes, the
 * counters and the state it leaves. The fixture holds settings, clock, counters and state, so
 * successive Log calls in one test act like conferences of the same run. Tests change these
 * members before a call to set up a later packet, a disabled daily log or a day not known.
 */
#include "processor/logs/conference_ops_log.h"

#include <gtest/gtest.h>

#include <map>

namespace velt {
namespace {

class MemoryLogs : public LogFiles {
 public:
  void Append(const std::string& dosName, std::string_view bytes) override {
    // Adds to what is there, as the real log does, so a header written twice would show up in the
    // comparison.
    files[dosName] += bytes;
    ++appends;
  }
  std::map<std::string, std::string> files;
  int appends = 0;
};

class MemoryOpenLog : public OpenLog {
 public:
  void Append(std::string_view bytes) override { text += bytes; }
  std::string text;
};

const std::string kRule(72, '\xC4');
const std::string kRepLog = "C:\\WORK\\REP.LOG";

// Built from kRule, which must stay defined above it: constants in one source file are initialized
// in the order they are written.
const std::string kPacketHeader =
    "\r\n" + kRule + "\r\n" +
    "        Conference Operations Log       01-26-1993 10:30:15\r\n"
    "  Origin: My Board * Somewhere\r\n"
    "  Destin: MYHUB\r\n" +
    kRule + "\r\n";

class OpsLogTest : public ::testing::Test {
 protected:
  OpsLogSettings settings{.hostId = "MYHUB",
                          .cmdWord = "EXPORT",
                          .dailyLog = 1,
                          .dayName = "MON",
                          .workDir = "C:\\WORK\\",
                          .localOrigin = "My Board * Somewhere",
                          .hostOrigin = "MYHUB"};
  platform::DateTime now{1993, 1, 26, 10, 30, 15, 2};
  MemoryLogs logs;
  MemoryOpenLog all;
  // A pointer of its own, so that a test can set it to null and stand for a run without an
  // all-message log.
  OpenLog* allLog = &all;
  RunCounters counters;
  OpsLogState state = 0;

  void Log(int conf, std::string_view name, int32_t count, int32_t originated) {
    LogConferenceOperations(settings, now, conf, name, count, originated,
                            counters, state, logs, allLog);
  }
};

TEST_F(OpsLogTest, TwoConferencesGiveOneHeaderEach) {
  Log(1, "General Discussion", 42, 40);
  EXPECT_EQ(state, 2);
  // The clock moves on between the conferences, yet the headers expected below show 10:30:15 only:
  // they come from the first call.
  now.minute = 31;
  Log(12, "Tech", 7, 0);

  EXPECT_EQ(
      logs.files["VERBOSE.MON"],
      "\r\n" + kRule + "\r\n" +
          "      Conference Operations Log     01-26-1993 10:30:15\r\n" +
          kRule + "\r\n" +
          "MYHUB    General Disc - EXPORT     42         (Local   1)\r\n"
          "MYHUB    Tech         - EXPORT      7         (Local  12)\r\n");
  EXPECT_EQ(all.text,
            "General Disc EXPORT     42 messages (MYHUB   )\r\n"
            "Tech         EXPORT      7 messages (MYHUB   )\r\n");
  EXPECT_EQ(logs.files[kRepLog], kPacketHeader +
                                     "General Disc     42\r\n"
                                     "Tech              7\r\n");
  EXPECT_EQ(logs.files.size(), 2u);
  // One write per entry, header included, so another node's line cannot
  // fall between them.
  EXPECT_EQ(logs.appends, 4);
  // 42 + 7 = 49: the counters add up over calls, as nothing here resets them between conferences.
  EXPECT_EQ(counters.confExported, 49);
  EXPECT_EQ(counters.confImported, 0);
  EXPECT_EQ(counters.confOriginated, 40);
}

TEST_F(OpsLogTest, LaterPacketsOfTheRunWriteNoHeaders) {
  state = 2;  // an earlier packet of this run wrote them
  settings.cmdWord = "IMPORT";
  allLog = nullptr;
  Log(3, "Chat", 5, 0);
  // With the state at 2, both files hold the bare line and nothing before it.
  EXPECT_EQ(logs.files["VERBOSE.MON"],
            "MYHUB    Chat         - IMPORT      5         (Local   3)\r\n");
  EXPECT_EQ(logs.files[kRepLog], "Chat              5\r\n");
  EXPECT_EQ(counters.confImported, 5);
  EXPECT_EQ(counters.confExported, 0);
  EXPECT_EQ(counters.confOriginated, 0);
}

TEST_F(OpsLogTest, WithoutTheDailyLogOnlyRepLogIsWritten) {
  settings.dailyLog = 0;
  Log(1, "General Discussion", 42, 0);
  // Uses count() because operator[] would create the entry it is looking for.
  EXPECT_EQ(logs.files.count("VERBOSE.MON"), 0u);
  EXPECT_EQ(all.text, "");
  EXPECT_EQ(logs.files[kRepLog], kPacketHeader + "General Disc     42\r\n");
  // REP.LOG's header alone is enough to bring the state to 2, without passing through 1.
  EXPECT_EQ(state, 2);
  EXPECT_EQ(counters.confExported, 42);
}

TEST_F(OpsLogTest, ANegativeConferenceIsIgnored) {
  Log(-1, "Nowhere", 3, 3);
  EXPECT_TRUE(logs.files.empty());
  EXPECT_EQ(all.text, "");
  EXPECT_EQ(state, 0);
  EXPECT_EQ(counters.confExported, 0);
  EXPECT_EQ(counters.confOriginated, 0);
}

TEST_F(OpsLogTest, UnknownDayAndWideCounts) {
  // Marks the weekday header as written, so that file is expected to hold the line alone.
  state = 1;
  settings.dayName = "UNK";
  // Both numbers are too wide for their fields, 7 digits for 6 and 4 for 3. They are printed in
  // full behind a "%", which pushes the rest of the line to the right.
  Log(1234, "Big", 1234567, 0);
  EXPECT_EQ(
      logs.files["VERBOSE.UNK"],
      "MYHUB    Big          - EXPORT %1234567         (Local %1234)\r\n");
  EXPECT_EQ(all.text, "Big          EXPORT  %1234567 messages (MYHUB   )\r\n");
}

}  // namespace
}  // namespace velt
