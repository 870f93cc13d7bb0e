// OpenHostState on a small board, in process: the pointer file found,
// created, grown and converted, and the TOP and SET commands.
#include "processor/pointers/host_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "processor/core/run_end.h"
#include "processor/pointers/testing/small_board.h"

namespace velt {
namespace {

using testing::BoardConf;
using testing::BoardHost;
using testing::PrepareRun;
using testing::PtrRecord;
using testing::WriteBoard;

// Conferences 0 and 2 are exchanged with the host.
const std::vector<BoardConf> kBoard = {
    {"Main Board", 10, 1, true},
    {"Local Chat", 30, 5, false},
    {"Echo Talk", 250, 100, true},
    {"Sysops", 7, 1, false},
};

// True means the run stops here: TOP or SET is done, the request was refused, or a fatal error
// ended it. False means EXPORT or IMPORT would go on.
bool Open(BoardHost& t) { return t.Open(); }

// Searches everything shown so far, so it tells whether a text appeared but not when or in what
// order.
bool Shown(const BoardHost& t, const std::string& text) {
  return t.screen.History().find(text) != std::string::npos;
}

// Creation and positioning are two steps: every record is made at -2, then the networked
// conferences 0 and 2 are moved to the newest message of their bases.
TEST(OpenHostState, NewHostGetsARecordPerConferenceWithNetworkedOnesAtTheTop) {
  BoardHost t;
  WriteBoard(t, kBoard);
  PrepareRun(t.state(), kBoard, "EXPORT");
  EXPECT_FALSE(Open(t));

  // Conferences 1 and 3 keep -2 and uncounted counters, while the two moved ones have theirs set
  // to 0. Names are cut to eight characters in the file.
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "10", "0", "0", "0") +
                PtrRecord("Local Ch", "-2") +
                PtrRecord("Echo Tal", "250", "0", "0", "0") +
                PtrRecord("Sysops", "-2"));
  EXPECT_EQ(t.ReadFile("ERROR.LOG"),
            "<01-26-1993 10:30>    WARNING! Creating new pointer file: "
            ".\\MYHUB.PTR \r\n");
  // Making a file from nothing must not be reported as growing one.
  EXPECT_FALSE(Shown(t, "Expanding"));
  EXPECT_TRUE(Shown(t, "  Reset Echo Talk    pointer to TOP"));
  EXPECT_TRUE(Shown(t, "[   250]"));
  testing::HostPieces& run = t.state();
  EXPECT_TRUE(run.files.pointerFileNew);
  // The pointers were just taken from the bases, so the later check is switched off.
  EXPECT_EQ(run.settings.ckPointers, 0);
  EXPECT_EQ(run.files.pointerFileName, ".\\MYHUB.PTR");
  EXPECT_TRUE(run.files.pointerFile && run.files.confTable);
  // A missing counter file is created at once, as a four-byte zero.
  EXPECT_EQ(t.ReadFile("MSGCOUNT.BIN"), std::string(4, '\0'));
  EXPECT_EQ(run.files.lifetime.fileName, ".\\MSGCOUNT.BIN");
  EXPECT_EQ(run.files.lifetime.count, 0);
}

TEST(OpenHostState, ExistingFileIsLeftAloneAndTheCounterRead) {
  BoardHost t;
  WriteBoard(t, kBoard);
  std::string ptr =
      PtrRecord("Main Boa", "7", "1", "2", "3") + PtrRecord("Local Ch", "-2") +
      PtrRecord("Echo Tal", "120", "40", "50", "6") + PtrRecord("Sysops", "-2");
  t.WriteFile("MYHUB.PTR", ptr);
  // The count is stored low byte first: 0xD2 is 210, and 4 * 256 adds 1024, which gives 1234.
  t.WriteFile("MSGCOUNT.BIN", std::string("\xD2\x04\x00\x00", 4));
  PrepareRun(t.state(), kBoard, "IMPORT");
  EXPECT_FALSE(Open(t));
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"), ptr);
  EXPECT_EQ(t.state().files.lifetime.count, 1234);
  EXPECT_FALSE(t.state().files.pointerFileNew);
  // Neither TOP nor a new file applies, so the check stays switched on.
  EXPECT_EQ(t.state().settings.ckPointers, 1);
  EXPECT_FALSE(t.Exists("ERROR.LOG"));
}

// The file holds two of the board's four conferences. The missing two are appended and the
// existing bytes are kept as they are.
TEST(OpenHostState, TwoConferencesAddedGrowTheFileByTwoRecords) {
  BoardHost t;
  WriteBoard(t, kBoard);
  std::string ptr = PtrRecord("Main Boa", "7", "1", "2", "3") +
                    PtrRecord("Local Ch", "12", "0", "0", "0");
  t.WriteFile("MYHUB.PTR", ptr);
  PrepareRun(t.state(), kBoard, "EXPORT");
  EXPECT_FALSE(Open(t));
  // Echo Talk is networked but stays at -2: only a file made in this run is moved to the newest
  // messages, and a grown one does not count as new.
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            ptr + PtrRecord("Echo Tal", "-2") + PtrRecord("Sysops", "-2"));
  EXPECT_TRUE(Shown(t, "  Expanding Dynamic Pointer File"));
  EXPECT_FALSE(Shown(t, "WARNING"));
}

// An incomplete record does not count as a conference, so growing starts where it began and writes
// over it. Its partial pointer is not recovered.
TEST(OpenHostState, TornLastRecordIsRewrittenWhenGrowing) {
  BoardHost t;
  WriteBoard(t, kBoard);
  std::string ptr = PtrRecord("Main Boa", "7", "1", "2", "3");
  t.WriteFile("MYHUB.PTR", ptr + "Local Ch     1");
  PrepareRun(t.state(), kBoard, "EXPORT");
  EXPECT_FALSE(Open(t));
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"), ptr + PtrRecord("Local Ch", "-2") +
                                         PtrRecord("Echo Tal", "-2") +
                                         PtrRecord("Sysops", "-2"));
}

// The old form has one text line per conference: the pointer before ")", then the imported,
// exported and originated counts.
TEST(OpenHostState, OldStyleFileIsConverted) {
  std::vector<BoardConf> board = kBoard;
  // With five conferences and three old lines, the conversion itself must also supply the last two
  // records; "Expanding" must not appear.
  board.push_back({"Fifth", 3, 1, false});
  BoardHost t;
  WriteBoard(t, board);
  // The spacing differs on purpose, with and without a blank before ")", since the reader must not
  // depend on fixed columns.
  t.WriteFile("MYHUB.PTR",
              " 120 )      5        3        1 \r\n"
              "-2 )     -1      -1      -1 \r\n"
              " 77)       12       0        4\r\n");
  // A leftover work file must neither stop the conversion nor mix into its result, and it has to
  // be gone afterwards.
  t.WriteFile("VELT_PTR.$$$", "left over from an earlier run");
  PrepareRun(t.state(), board, "EXPORT");
  EXPECT_FALSE(Open(t));
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "120", "5", "3", "1") +
                PtrRecord("Local Ch", "-2") +
                PtrRecord("Echo Tal", "77", "12", "0", "4") +
                PtrRecord("Sysops", "-2") + PtrRecord("Fifth", "-2"));
  EXPECT_FALSE(t.Exists("VELT_PTR.$$$"));
  EXPECT_TRUE(Shown(t, "  Reading old style pointer file"));
  EXPECT_TRUE(Shown(t, "[.\\MYHUB.PTR]"));
  EXPECT_TRUE(Shown(t, "  Converting Pointer File"));
  EXPECT_TRUE(Shown(t, "[Done!   ]"));
  EXPECT_FALSE(Shown(t, "WARNING"));
  EXPECT_FALSE(Shown(t, "Expanding"));
}

// One damaged record costs only that conference its pointer and counts: it goes back to -2, is
// logged, and its neighbours keep their bytes.
TEST(OpenHostState, DamagedRecordsAreResetAndTheOthersKept) {
  const std::string main = PtrRecord("Main Boa", "7", "1", "2", "3");
  const std::string local = PtrRecord("Local Ch", "12", "4", "5", "6");
  const std::string echo = PtrRecord("Echo Tal", "120", "40", "50", "6");
  const std::string sysops = PtrRecord("Sysops", "3", "0", "0", "0");
  std::string badMark = main, badNumber = echo;
  // The two kinds of damage are a wrong character at offset 37, counted from 0, and a non-digit
  // inside a number at offset 20. In the second case badMark lies in slot 3 and comes back as
  // "Sysops", so the name of a reset record is taken from the conference table and not from the
  // damaged bytes.
  badMark[37] = 'X';
  badNumber[20] = '?';
  struct Case {
    std::string file;
    std::string expected;
    std::vector<std::string> logged;
  } cases[] = {
      {badMark + local + echo + sysops,
       PtrRecord("Main Boa", "-2") + local + echo + sysops,
       {"  Reset damaged pointer record of conference 0 (Main Board) in "
        ".\\MYHUB.PTR"}},
      {main + local + badNumber + badMark,
       main + local + PtrRecord("Echo Tal", "-2") + PtrRecord("Sysops", "-2"),
       {"  Reset damaged pointer record of conference 2 (Echo Talk) in "
        ".\\MYHUB.PTR",
        "  Reset damaged pointer record of conference 3 (Sysops) in "
        ".\\MYHUB.PTR"}},
  };
  for (const Case& c : cases) {
    BoardHost t;
    WriteBoard(t, kBoard);
    t.WriteFile("MYHUB.PTR", c.file);
    PrepareRun(t.state(), kBoard, "IMPORT");
    EXPECT_FALSE(Open(t));
    EXPECT_EQ(t.ReadFile("MYHUB.PTR"), c.expected);
    std::string log;
    for (const std::string& line : c.logged) {
      // The expected log is built in conference order, one line per reset record, so an extra or
      // missing line fails the comparison.
      log += "<01-26-1993 10:30>  " + line + " \r\n";
      EXPECT_TRUE(Shown(t, line)) << line;
    }
    EXPECT_EQ(t.ReadFile("ERROR.LOG"), log);
    // Damage in the very first record must not make the whole file pass for an old style one,
    // which would be converted instead of repaired.
    EXPECT_FALSE(Shown(t, "old style"));
  }
}

// A message number as SET receives it, and the pointer text expected in the file afterwards.
struct SetCase {
  double request;
  const char* stored;
};

TEST(OpenHostState, SetClampsTheRequestToTheBase) {
  // Echo Talk holds 100 to 250. A negative request counts back from the highest, so -10 gives 240,
  // while -300 would give -50 and is raised to 100. The others are absolute: 5000 is lowered to
  // 250, 20 and 0 are raised to 100, 180 is kept, and 180.5 is stored as 180.
  const SetCase cases[] = {{-10, "240"},  {5000, "250"}, {20, "100"},
                           {0, "100"},    {180, "180"},  {-300, "100"},
                           {180.5, "180"}};
  for (const SetCase& c : cases) {
    BoardHost t;
    WriteBoard(t, kBoard);
    std::string before =
        PtrRecord("Main Boa", "7", "1", "2", "3") + PtrRecord("Local Ch", "-2");
    t.WriteFile("MYHUB.PTR", before + PtrRecord("Echo Tal", "120") +
                                 PtrRecord("Sysops", "-2"));
    PrepareRun(t.state(), kBoard, "SET", 2, c.request);
    EXPECT_TRUE(Open(t)) << c.request;
    // Only record 2 may change; its counters go from -1 to 0 along with the new pointer.
    EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
              before + PtrRecord("Echo Tal", c.stored, "0", "0", "0") +
                  PtrRecord("Sysops", "-2"))
        << c.request;
    EXPECT_TRUE(Shown(t, "  Echo Talk    pointer reset")) << c.request;
    EXPECT_TRUE(Shown(t, "[ " + std::string(c.stored) + "]")) << c.request;
  }
}

// Here the limits cross, with highest 0 and lowest 1. The request of 5 exceeds both, and the lower
// limit wins: 1 is stored, not 0.
TEST(OpenHostState, SetOnABaseWithoutMessagesGivesItsLowest) {
  std::vector<BoardConf> board = {{"Empty", 0, 1, true}};
  BoardHost t;
  WriteBoard(t, board);
  t.WriteFile("MYHUB.PTR", PtrRecord("Empty", "-2"));
  PrepareRun(t.state(), board, "SET", 0, 5);
  EXPECT_TRUE(Open(t));
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"), PtrRecord("Empty", "1", "0", "0", "0"));
}

// SET runs first and stores 250 - 10 = 240, as the screen shows. Because the file is new, the
// networked conferences are then moved to the top, which replaces 240 with 250.
TEST(OpenHostState, SetOnANewHostEndsWithEveryNetworkedConferenceAtTheTop) {
  BoardHost t;
  WriteBoard(t, kBoard);
  PrepareRun(t.state(), kBoard, "SET", 2, -10);
  EXPECT_TRUE(Open(t));
  EXPECT_TRUE(Shown(t, "[ 240]"));
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "10", "0", "0", "0") +
                PtrRecord("Local Ch", "-2") +
                PtrRecord("Echo Tal", "250", "0", "0", "0") +
                PtrRecord("Sysops", "-2"));
}

// TOP alone follows the conference map, while a named conference is moved even when it is not
// networked.
TEST(OpenHostState, TopMovesTheNetworkedPointersOrTheOneNamed) {
  const std::string ptr = PtrRecord("Main Boa", "7", "1", "2", "3") +
                          PtrRecord("Local Ch", "12", "-1", "4", "-1") +
                          PtrRecord("Echo Tal", "120") +
                          PtrRecord("Sysops", "-2");
  struct Case {
    int target;  // -1: TOP alone; 0 also stands for TOP ALL
    std::string expected;
  };
  // Plain TOP leaves conference 1 at 12 because it is not networked; naming it moves it to 30.
  // Moving also turns -1 counters into 0 and keeps positive ones, so -1, 4, -1 becomes 0, 4, 0.
  const Case cases[] = {
      {-1, PtrRecord("Main Boa", "10", "1", "2", "3") +
               PtrRecord("Local Ch", "12", "-1", "4", "-1") +
               PtrRecord("Echo Tal", "250", "0", "0", "0") +
               PtrRecord("Sysops", "-2")},
      {0, PtrRecord("Main Boa", "10", "1", "2", "3") +
              PtrRecord("Local Ch", "12", "-1", "4", "-1") +
              PtrRecord("Echo Tal", "120") + PtrRecord("Sysops", "-2")},
      {1, PtrRecord("Main Boa", "7", "1", "2", "3") +
              PtrRecord("Local Ch", "30", "0", "4", "0") +
              PtrRecord("Echo Tal", "120") + PtrRecord("Sysops", "-2")},
  };
  for (const Case& c : cases) {
    BoardHost t;
    WriteBoard(t, kBoard);
    t.WriteFile("MYHUB.PTR", ptr);
    PrepareRun(t.state(), kBoard, "TOP", c.target);
    EXPECT_TRUE(Open(t)) << c.target;
    EXPECT_EQ(t.ReadFile("MYHUB.PTR"), c.expected) << c.target;
    // The positions are fresh even when just one conference was moved, so the check is switched
    // off in each case.
    EXPECT_EQ(t.state().settings.ckPointers, 0);
  }
}

// TOP stores the -2 that stands for an unreadable base, replacing 55. CheckPointers differs: it
// leaves the pointer alone when the base is missing. The counters stay at 1.
TEST(OpenHostState, TopOnAMissingBaseStoresMinusTwo) {
  std::vector<BoardConf> board = {{"Gone", 0, 0, true, false}};
  BoardHost t;
  WriteBoard(t, board);
  t.WriteFile("MYHUB.PTR", PtrRecord("Gone", "55", "1", "1", "1"));
  PrepareRun(t.state(), board, "TOP");
  EXPECT_TRUE(Open(t));
  EXPECT_EQ(t.ReadFile("MYHUB.PTR"), PtrRecord("Gone", "-2", "1", "1", "1"));
  EXPECT_NE(t.ReadFile("ERROR.LOG").find("MessageBase Missing: MSGS\\C0"),
            std::string::npos);
  EXPECT_TRUE(Shown(t, "[    -2]"));
}

// The refusal comes before the first file is opened, so a mistyped number leaves no trace on disk.
TEST(OpenHostState, ConferenceOutsideTheTableIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* cmd;
    int target;
    const char* typed;  // as start-up keeps it; "" for none
    const char* message;
  };
  // The typed text brings its own leading blank or minus sign, which is why the messages read
  // "Conference 4" but "Conference-5". Where nothing was typed, the number itself is formatted the
  // same way. TOP with -1 is absent because it is valid and means the networked conferences.
  const Case cases[] = {
      {"SET", -1, "", "  Specify LOCAL conference number when using SET"},
      {"SET", 4, " 4",
       "  Conference 4 is not in VELTCONF (conferences 0 to 3)"},
      {"TOP", 9, "", "  Conference 9 is not in VELTCONF (conferences 0 to 3)"},
      {"TOP", -5, "-5",
       "  Conference-5 is not in VELTCONF (conferences 0 to 3)"},
      // Too large for a conference number: shown as typed, not as cut.
      {"TOP", 32767, " 40000",
       "  Conference 40000 is not in VELTCONF (conferences 0 to 3)"},
      {"SET", -32768, "-40000",
       "  Conference-40000 is not in VELTCONF (conferences 0 to 3)"},
  };
  for (const Case& c : cases) {
    BoardHost t;
    WriteBoard(t, kBoard);
    PrepareRun(t.state(), kBoard, c.cmd, c.target, 10);
    t.state().request.targetText = c.typed;
    EXPECT_TRUE(Open(t)) << c.cmd << c.target;
    EXPECT_TRUE(Shown(t, c.message)) << c.cmd << c.target;
    // These two files are otherwise created during the opening, so their absence shows that it
    // never began.
    EXPECT_FALSE(t.Exists("MYHUB.PTR"));
    EXPECT_FALSE(t.Exists("MSGCOUNT.BIN"));
  }
}

// Each block makes a different file fail and expects the run to end with that file's name in the
// error log.
TEST(OpenHostState, FatalErrorsWhileOpeningNameTheFile) {
  // MSGCOUNT.BIN is a directory: no file to read, none to make.
  {
    BoardHost t;
    WriteBoard(t, kBoard);
    std::filesystem::create_directory(t.dir() + "MSGCOUNT.BIN");
    PrepareRun(t.state(), kBoard, "EXPORT");
    EXPECT_TRUE(Open(t));
    EXPECT_EQ(t.ReadFile("ERROR.LOG"),
              "<01-26-1993 10:30>  Error Code 75  .\\MSGCOUNT.BIN \r\n");
  }
  // The caller log in a directory that is not there, retried for five
  // seconds of the fake clock.
  {
    BoardHost t;
    WriteBoard(t, kBoard);
    PrepareRun(t.state(), kBoard, "EXPORT");
    t.state().settings.callerLogPath = "C:\\NODIR\\CALLER";
    // Maps drive C: to the test's own directory, so C:\NODIR is a missing directory there and not
    // on the real machine.
    t.env.Set("DOSDRIVE_C", t.dir());
    EXPECT_TRUE(Open(t));
    EXPECT_EQ(t.ReadFile("ERROR.LOG"),
              "<01-26-1993 10:30>  Error Code 76  C:\\NODIR\\CALLER \r\n");
    // The limit separates the short wait for a missing path from the minute spent on a locked
    // file, as in the next block.
    EXPECT_LT(t.clock.elapsedMs(), 10000);
  }
  // The pointer file held by another process through 60 retries, a minute
  // of the fake clock; the 61st conflict ends the run.
  {
    BoardHost t;
    WriteBoard(t, kBoard);
    t.WriteFile("MYHUB.PTR", PtrRecord("Main Boa", "7", "1", "2", "3"));
    PrepareRun(t.state(), kBoard, "EXPORT");
    // Every read of the pointer file now reports a sharing conflict, so no number of retries can
    // succeed.
    t.files().FailAlways(platform::FileOp::kRead, "MYHUB.PTR",
                         platform::kSharingConflict);
    EXPECT_TRUE(Open(t));
    EXPECT_EQ(t.core().trap.lockRetryCount, 61);
    EXPECT_TRUE(Shown(t, "DOSLOCK60"));
    // The logged time is 10:31 and not 10:30, because the retries moved the fake clock on by a
    // minute.
    EXPECT_EQ(t.ReadFile("ERROR.LOG"),
              "<01-26-1993 10:31>  Error Code 70  .\\MYHUB.PTR \r\n");
    // The file has one record for four conferences, yet it must not grow: its content was never
    // read successfully.
    EXPECT_EQ(t.ReadFile("MYHUB.PTR"),
              PtrRecord("Main Boa", "7", "1", "2", "3"));
  }
}

// The directory comes from the configuration file's path, whichever directory is current.
TEST(OpenHostState, PerHostFilesLieBesideTheConfiguration) {
  BoardHost t;
  WriteBoard(t, kBoard);
  t.WriteFile("NET/MYHUB.CFG", "SYSOP=A\r\n");
  PrepareRun(t.state(), kBoard, "EXPORT");
  t.state().request.cfgFile = "NET\\MYHUB.CFG";
  EXPECT_FALSE(Open(t));
  EXPECT_TRUE(t.Exists("NET/MYHUB.PTR"));
  EXPECT_TRUE(t.Exists("NET/MSGCOUNT.BIN"));
  EXPECT_EQ(t.state().files.pointerFileName, "NET\\MYHUB.PTR");

  // A configuration found under its bare name puts them in the current
  // directory.
  BoardHost bare;
  WriteBoard(bare, kBoard);
  PrepareRun(bare.state(), kBoard, "EXPORT");
  // The host identifier, not the configuration's own name, forms the pointer file's name:
  // KESTREL.CFG still gives MYHUB.PTR.
  bare.state().request.cfgFile = "KESTREL.CFG";
  EXPECT_FALSE(Open(bare));
  EXPECT_EQ(bare.state().files.pointerFileName, ".\\MYHUB.PTR");
  EXPECT_TRUE(bare.Exists("MYHUB.PTR"));
}

// The variable is consulted only when a user file is named and no node is configured.
TEST(OpenHostState, NodeNumberFromTheEnvironment) {
  struct Case {
    const char* netUser;
    const char* node;
    int16_t configured;
    int16_t expected;
  };
  // In turn: 3 is taken; 150 lies above 99 and counts as no node; an empty value is ignored; a
  // configured 5 wins over the variable's 3; and "NONE" as the user file stops the lookup.
  const Case cases[] = {
      {"NODES.DAT", "3", 0, 3}, {"NODES.DAT", "150", 0, 0},
      {"NODES.DAT", "", 0, 0},  {"NODES.DAT", "3", 5, 5},
      {"NONE", "3", 0, 0},
  };
  for (const Case& c : cases) {
    BoardHost t;
    WriteBoard(t, kBoard);
    t.env.Set("NODE", c.node);
    PrepareRun(t.state(), kBoard, "EXPORT");
    t.state().settings.netUserFile = c.netUser;
    t.state().settings.nodeNum = c.configured;
    EXPECT_FALSE(Open(t));
    EXPECT_EQ(t.state().settings.nodeNum, c.expected) << c.node;
    // The line is shown for a node from either source, but not for node 0.
    EXPECT_EQ(Shown(t, "PCBoard USERNET Node Number"), c.expected > 0);
    if (c.expected > 0) {
      // The blank after the bracket belongs to the number text, which keeps a place for the sign.
      EXPECT_TRUE(Shown(t, "[ " + std::to_string(c.expected) + "]"));
    }
  }
}

// Checks the two exit duties that HostFiles registers when it is constructed.
TEST(HostFiles, FatalExitClosesTheFilesAndWritesTheLifetimeCounter) {
  BoardHost t;
  WriteBoard(t, kBoard);
  PrepareRun(t.state(), kBoard, "EXPORT");
  EXPECT_FALSE(Open(t));
  HostFiles& files = t.state().files;
  ASSERT_TRUE(files.pointerFile && files.confTable);
  // Differs from the 0 written during the opening, so the file can only match if the exit wrote
  // the count again. 258 is 1 * 256 + 2, stored as the bytes 02 01 00 00.
  files.lifetime.count = 258;
  // The duties run inside FatalExit, before RunEnd is thrown, so their effects can be checked
  // right after it.
  EXPECT_THROW(t.core().trap.FatalExit(platform::kDeviceIo), RunEnd);
  EXPECT_EQ(t.ReadFile("MSGCOUNT.BIN"), std::string("\x02\x01\x00\x00", 4));
  // Closing resets the handles, so both pointers must be null.
  EXPECT_FALSE(files.pointerFile || files.confTable);
}

// OpenHostState has not run, so the counter has no file name. The exit duty then gives up with
// code 64 instead of writing a file.
TEST(HostFiles, FatalExitBeforeTheHostFilesIsUnrecoverable) {
  BoardHost t;
  EXPECT_THROW(t.core().trap.FatalExit(platform::kInvalidArgument), RunEnd);
  // Only the first error, 5, reaches the log; the second, 64, appears on the screen alone.
  EXPECT_EQ(t.ReadFile("ERROR.LOG"), "<01-26-1993 10:30>  Error Code 5   \r\n");
  EXPECT_NE(
      t.screen.History().find("Error Code 5  |Unrecoverable Error!|Code 64 "),
      std::string::npos)
      << t.screen.History();
  EXPECT_EQ(t.screen.bells(), 3);
}

}  // namespace
}  // namespace velt
