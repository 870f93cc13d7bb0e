// The run sequence in whole in-process runs: the checks before the work,
// the reply packet decision, the commands in both texts, the packets of an
// import and what happens to them, with recording scans and commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processor/run/testing/run_bench.h"
#include "processor/session/message_tick.h"
#include "processor/session/session.h"

namespace velt {
namespace {

using testing::BoardConf;
using testing::PtrRecord;
using testing::RunBench;

std::string ErrorLog(const RunBench& b) { return b.t.ReadFile("ERROR.LOG"); }

// Three separate runs cover a number above the limit, one exactly at the limit, and a SKIPTO
// inside it that has to reach the import.
TEST(RunChecks, OnlyAndSkiptoBeyondTheHighestMappedConferenceMeanNone) {
  // Thirteen conferences; 0, 2 and 12 exchanged (maxLocal 12).
  std::vector<BoardConf> board;
  for (int n = 0; n < 13; ++n)
    board.push_back({"Conf " + std::to_string(n), 10, 1, n == 0 || n == 2});
  RunBench b;
  b.WriteBoard(board);
  b.WriteConfig({"CONVERT=12"});
  // 99 is above 12, so SettleChoices turns it into -1: the export scans all three exchanged
  // conferences and announces no choice.
  b.Run("EXPORT MYHUB ONLY 99");
  EXPECT_EQ(b.scanned, (std::vector<int>{0, 2, 12}));
  EXPECT_FALSE(b.Shown("Processing ONLY local"));

  RunBench only;
  only.WriteBoard(board);
  only.WriteConfig({"CONVERT=12"});
  // 12 equals maxLocal and is still valid, because the check drops only numbers greater than it.
  // The name is shown in a field of twelve, so the seven characters of "Conf 12" are followed by
  // five blanks.
  only.Run("EXPORT MYHUB ONLY 12");
  EXPECT_EQ(only.scanned, (std::vector<int>{12}));
  EXPECT_TRUE(only.Shown("Processing ONLY local 12  (Conf 12     )"));

  RunBench skip;
  skip.WriteBoard(board);
  skip.WriteConfig({"CONVERT=12", "QWKPATH=QWK"});
  skip.t.WriteFile("QWK/MYHUB.QWK", "packet");
  // Neither -1 (no SKIPTO) nor 2 (the expected value), so a run that never calls the import cannot
  // pass by chance.
  int16_t seen = -9;
  skip.scans.importPacket = [&](Session&, const ImportRequest&, int16_t& s) {
    seen = s;
    return ImportOutcome{};
  };
  skip.Run("IMPORT MYHUB SKIPTO 2");
  EXPECT_TRUE(skip.Shown("SKIPTO (resume) at local 2  (Conf 2      )"));
  EXPECT_EQ(seen, 2);
}

// The two halves show the two outcomes of CheckNetNewsBase: an index out of range is dropped
// without a word, and a valid one without a base file ends the run before any scan.
TEST(RunChecks, NetNewsConference) {
  // NETNEWS equal to the number of conferences: no NETNEWS conference.
  RunBench past;
  past.WriteBoard();
  // The board has conferences 0 to 2, so 3 is the first index outside the table.
  past.WriteConfig({"NETNEWS=3"});
  past.Run("EXPORT MYHUB");
  EXPECT_EQ(past.scanned, (std::vector<int>{0, 2}));
  EXPECT_FALSE(past.Shown("Bad NETNEWS"));

  // A NETNEWS conference whose base is missing stops the run.
  std::vector<BoardConf> board = testing::SmallBoard();
  board[1].hasBase = false;
  RunBench bad;
  bad.WriteBoard(board);
  bad.WriteConfig({"NETNEWS=1"});
  bad.Run("EXPORT MYHUB");
  EXPECT_TRUE(bad.scanned.empty());
  EXPECT_FALSE(bad.Shown("Second Pause"));
  // Two of the blanks before MYHUB belong to the message itself. The words after the number are
  // the activity text, which is still set because the check throws before clearing it.
  EXPECT_NE(ErrorLog(bad).find(">    MYHUB Bad NETNEWS=Messagebase 1 "
                               "Checking NETNEWS Conference\r\n"),
            std::string::npos)
      << ErrorLog(bad);
}

// TOP is in the list because the check comes before the point where TOP and SET leave. That
// nothing about MultiNode is shown proves that the run stopped ahead of SettleSpeed.
TEST(RunChecks, NoExchangedConferenceStopsEveryCommand) {
  for (const char* tail : {"EXPORT MYHUB", "IMPORT MYHUB", "TOP MYHUB"}) {
    RunBench b;
    b.WriteBoard();
    // Written directly, without a CONVERT line, so that no conference is mapped.
    b.t.WriteFile("MYHUB.CFG", "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\n");
    b.Run(tail);
    EXPECT_NE(ErrorLog(b).find(">  NO Echo Conferences in .CFG! \r\n"),
              std::string::npos)
        << tail;
    EXPECT_FALSE(b.Shown("MultiNode")) << tail;
  }
}

// SET has stored its value by the time the pointers are checked, so one run shows both effects:
// conference 2 goes from 120 to 200, and the 50 of conference 0 is lowered to 10, its newest
// message. The missing MYHUB.RPT shows that the run ended without the log step.
TEST(RunChecks, TopAndSetEndAfterThePointerCheck) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig();
  b.WritePointers({"50", "-2", "120"});  // conference 0 is past its newest
  b.Run("SET MYHUB 2 200");
  EXPECT_EQ(b.t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "10", "0", "0", "0") +
                PtrRecord("Local Ch", "-2", "0", "0", "0") +
                PtrRecord("Echo Tal", "200", "0", "0", "0"));
  EXPECT_NE(ErrorLog(b).find("  MYHUB Reset high pointer Main Board"),
            std::string::npos);
  EXPECT_FALSE(b.Shown("MultiNode"));
  EXPECT_FALSE(b.Shown("Second Pause"));
  EXPECT_FALSE(b.t.Exists("MYHUB.RPT"));

  // A conference the table does not hold: nothing checked, nothing changed.
  RunBench refused;
  refused.WriteBoard();
  refused.WriteConfig();
  refused.WritePointers({"50", "-2", "120"});
  refused.Run("SET MYHUB 7 200");
  // The 50 is the telling value: the pointer check would have lowered it to 10, as in the first
  // half, so its survival shows that the run ended before that check.
  EXPECT_EQ(refused.t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "50", "0", "0", "0") +
                PtrRecord("Local Ch", "-2", "0", "0", "0") +
                PtrRecord("Echo Tal", "120", "0", "0", "0"));
  EXPECT_FALSE(refused.Shown("Checking pointers"));
}

// The reply packet's three tests, in order, with what each leaves.
TEST(ReplyPacket, DecisionTable) {
  // The first fields set up the files found at the start, the rest say what must follow. 128 bytes
  // are the header block alone and 256 are the header and one more block, which is the difference
  // between extracting and appending directly. A null report means that ERROR.LOG is not even
  // created.
  struct Case {
    const char* label;
    std::vector<std::string> config;
    bool oldReply;
    size_t workBytes;  // 0: no work message file
    const char* report;
    bool extracted;  // the extraction command ran
    bool packed;     // the pack command ran
    bool workKept;   // before the pack
  } cases[] = {
      {"fresh", {}, false, 0, nullptr, false, false, false},
      {"overwrite",
       {"REPLY_PROCESS=O"},
       true,
       256,
       ".\\MYHUB.REP file exists!  OVERWRITE!",
       false,
       false,
       false},
      {"append",
       {},
       true,
       0,
       ".\\MYHUB.REP file exists!  APPEND!",
       true,
       false,
       false},
      {"header block only",
       {},
       false,
       128,
       ".\\MYHUB.REP file exists!  APPEND!",
       true,
       false,
       false},
      {"messages in it",
       {},
       false,
       256,
       "WORK\\MYHUB.MSG file exists!  APPEND without EXTRACT!",
       false,
       true,
       true},
      {"external",
       {"ARCHIVE=EXTERNAL"},
       true,
       256,
       "WORK\\MYHUB.MSG file exists!  APPEND without EXTRACT!",
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    // A new bench for each case, so no file or recorded command carries over into the next one.
    RunBench b;
    b.WriteBoard();
    b.WriteConfig(c.config);
    b.WritePointers({"5", "-2", "120"});
    if (c.oldReply) b.t.WriteFile("MYHUB.REP", "old packet");
    if (c.workBytes)
      b.t.WriteFile("WORK/MYHUB.MSG", std::string(c.workBytes, 'm'));
    // Noted while the pack command runs, because a successful export deletes the work message file
    // afterwards and the end state could not tell.
    bool workAtPack = false;
    b.t.commands.set_action([&](const std::string& shell) {
      // This asks whether the command starts with PKZIP; the unpack command starts with PKUNZIP
      // and does not match. Writing a different packet makes the pack count as a success.
      if (shell.rfind("PKZIP", 0) == 0) {
        workAtPack = b.t.Exists("WORK/MYHUB.MSG");
        b.t.WriteFile("MYHUB.REP", "new packet");
      }
      return 0;
    });
    b.Run("EXPORT MYHUB");
    std::vector<std::string> shown = b.t.commands.shown();
    // An extraction can only be the first command and a pack only the last, so looking at the two
    // ends of the list is enough.
    bool extracted = !shown.empty() && shown[0].rfind("PKUNZIP", 0) == 0;
    bool packed = !shown.empty() && shown.back().rfind("PKZIP", 0) == 0;
    EXPECT_EQ(extracted, c.extracted) << c.label;
    EXPECT_EQ(packed, c.packed) << c.label;
    // The external case keeps its work file but runs no pack, so the flag stays false there; hence
    // both conditions.
    EXPECT_EQ(workAtPack, c.packed && c.workKept) << c.label;
    if (c.report)
      EXPECT_NE(ErrorLog(b).find(std::string(">  ") + c.report + " \r\n"),
                std::string::npos)
          << c.label << "\n"
          << ErrorLog(b);
    else
      EXPECT_FALSE(b.t.Exists("ERROR.LOG")) << c.label;
    if (c.extracted) {
      // The extraction left no work message file: the run ends at the logs.
      EXPECT_TRUE(b.Shown("UnCompress failed!!")) << c.label;
      EXPECT_TRUE(b.scanned.empty()) << c.label;
      EXPECT_TRUE(b.t.Exists("MYHUB.RPT")) << c.label;
    }
    // This leaves the fresh and overwrite cases, the two that finish with neither a reply command
    // nor a work message file. The external case is excluded by workKept.
    if (!c.packed && !c.extracted && !c.workKept) {
      EXPECT_TRUE(b.Shown("No packet to send...")) << c.label;
    }
  }
}

// Unlike the append case of the table, the unpack command here really produces the work message
// file, so the run goes on to the scans instead of ending at the logs.
TEST(ReplyPacket, ExtractionThenAppend) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig();
  b.WritePointers({"5", "-2", "120"});
  b.t.WriteFile("MYHUB.REP", "old packet");
  b.t.commands.set_action([&](const std::string& shell) {
    if (shell.rfind("PKUNZIP", 0) == 0)
      b.t.WriteFile("WORK/MYHUB.MSG", std::string(256, 'm'));
    return 0;
  });
  b.Run("EXPORT MYHUB");
  // Conference 1 is local, with pointer -2, and is not scanned.
  EXPECT_EQ(b.scanned, (std::vector<int>{0, 2}));
  // No new message: nothing is packed, the old packet stays as it was and
  // the extracted files go.
  EXPECT_EQ(b.t.commands.records().size(), 1u);
  EXPECT_EQ(b.t.ReadFile("MYHUB.REP"), "old packet");
  EXPECT_FALSE(b.t.Exists("WORK/MYHUB.MSG"));
  // That message belongs to a run without a work message file; here the extracted one was present.
  EXPECT_FALSE(b.Shown("No packet to send..."));
}

// A pack that leaves an old reply packet as it was has failed: the work
// message file, whose messages' pointers are stored, stays for the next
// run.
TEST(ReplyPacket, AnUnchangedOldPacketIsAFailedPack) {
  // The cases cross an existing or missing old packet with an archiver that writes or does not.
  // Success depends on the archiver's writing alone, not on whether a packet is there afterwards.
  struct Case {
    const char* label;
    bool oldReply;
    bool archiverWrites;
    bool success;
  } cases[] = {
      {"old packet left as it was", true, false, false},
      {"old packet rewritten", true, true, true},
      {"no packet made", false, false, false},
      {"new packet made", false, true, true},
  };
  for (const Case& c : cases) {
    RunBench b;
    b.WriteBoard();
    b.WriteConfig();
    b.WritePointers({"5", "-2", "120"});
    if (c.oldReply) b.t.WriteFile("MYHUB.REP", "old packet");
    b.t.WriteFile("WORK/MYHUB.MSG", std::string(384, 'm'));
    // Each scanned conference counts one message through MessageTick and moves its pointer one on,
    // so the run has something new to pack.
    b.scans.exportScan = [&](Session& s, const ExportScanRequest& r) {
      (void)MessageTick(s);
      return ExportScanResult{r.lastMessage + 1, 0, false};
    };
    b.t.commands.set_action([&](const std::string& shell) {
      if (shell.rfind("PKZIP", 0) == 0 && c.archiverWrites)
        b.t.WriteFile("MYHUB.REP", "old packet and more");
      // The command reports 0 in all four cases, so a failed pack has to be recognised from the
      // packet and not from the exit status.
      return 0;
    });
    b.Run("EXPORT MYHUB");
    EXPECT_EQ(b.Shown("Compression failed!!"), !c.success) << c.label;
    // On failure the run ends in WriteLogs before CleanUp, which would have deleted the file; on
    // success CleanUp removes it.
    EXPECT_EQ(b.t.Exists("WORK/MYHUB.MSG"), !c.success) << c.label;
    // The pointers moved either way, and the messages stay counted.
    EXPECT_EQ(b.t.ReadFile("MYHUB.PTR").substr(8, 7), "      6") << c.label;
    // Two conferences with one message each make 2, stored in four bytes with the lowest first.
    // The explicit length is needed because the text holds zero bytes. A failed run writes the
    // counter in its own branch, a successful one in CleanUp.
    EXPECT_EQ(b.t.ReadFile("MSGCOUNT.BIN"), std::string("\x02\0\0\0", 4))
        << c.label;
    EXPECT_TRUE(b.t.Exists("MYHUB.RPT")) << c.label;
  }
}

// The stop ends the loop over conferences but not the export: what the first scan found still gets
// its pointer stored and is packed.
TEST(ExportRun, EscInAScanEndsTheConferenceLoop) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig();
  b.WritePointers({"5", "-2", "120"});
  b.scans.exportScan = [&](Session& s, const ExportScanRequest& r) {
    b.scanned.push_back(r.conf);
    // The key is queued before the tick, so this very tick sees it and answers kStop. Conference 2
    // is therefore never scanned and keeps 120.
    b.keys.waiting.push_back(platform::kEscKey);
    bool stopped = MessageTick(s) == Tick::kStop;
    return ExportScanResult{r.lastMessage + 1, 0, stopped};
  };
  b.t.commands.set_action([&](const std::string&) {
    b.t.WriteFile("MYHUB.REP", "packet");
    return 0;
  });
  b.Run("EXPORT MYHUB");
  EXPECT_EQ(b.scanned, (std::vector<int>{0}));
  EXPECT_EQ(b.t.ReadFile("MYHUB.PTR"),
            PtrRecord("Main Boa", "6", "0", "1", "0") +
                PtrRecord("Local Ch", "-2", "0", "0", "0") +
                PtrRecord("Echo Tal", "120", "0", "0", "0"));
  EXPECT_EQ(b.t.commands.records().size(), 1u);  // what was found is packed
}

// The directory that stands for drive C has a blank in its name, so a path given to the shell
// without quotes would fall apart into two arguments. The DOS form shown on the screen must not
// reveal that directory.
TEST(Commands, ShownInDosFormGivenToTheShellAsQuotedHostPaths) {
  RunBench b;
  const std::string c = b.t.dir() + "drive c";
  b.t.env.Set("DOSDRIVE_C", c);
  b.WriteBoard();
  b.WriteConfig(
      {"WORKDIR=C:\\WORK\\", "REPDIR=C:\\REP\\", "QWKPATH=C:\\QWK\\"});
  b.WritePointers({"5", "-2", "120"});
  b.t.WriteFile("drive c/WORK/.keep", "");
  b.t.WriteFile("drive c/REP/MYHUB.REP", "old");
  b.t.WriteFile("drive c/QWK/MYHUB.QWK", "packet");
  b.t.commands.set_action([&](const std::string& shell) {
    // Both the reply packet and the mail packet are unpacked with PKUNZIP. Asking for REP as well
    // creates the message file only for the export, not during the import that follows.
    if (shell.rfind("PKUNZIP", 0) == 0 &&
        shell.find("REP") != std::string::npos)
      b.t.WriteFile("drive c/WORK/MYHUB.MSG", std::string(256, 'm'));
    return 0;
  });
  // One counted message per scan makes the export run its pack command, which is the second one
  // expected below.
  b.scans.exportScan = [&](Session& s, const ExportScanRequest& r) {
    (void)MessageTick(s);
    return ExportScanResult{r.lastMessage, 0, false};
  };
  b.Run("EXPORT MYHUB");
  // The same bench runs again, so its command list goes on growing and holds those of both runs.
  b.Run("IMPORT MYHUB");

  const std::string log = " >" + b.t.dir() + "COMPRESS.LOG 2>&1 </dev/null";
  // Each entry pairs the text for the screen with the text for the shell, in the order of the
  // runs: unpack the reply, pack it, unpack the mail. Only the shell text sends errors to the log
  // as well and takes its input from /dev/null.
  const std::vector<platform::Command> want = {
      {"PKUNZIP -O C:\\REP\\MYHUB.REP MYHUB.MSG REP.LOG C:\\WORK\\ "
       ">COMPRESS.LOG",
       "PKUNZIP -O '" + c + "/REP/MYHUB.REP' MYHUB.MSG REP.LOG '" + c +
           "/WORK/'" + log},
      {"PKZIP -M C:\\REP\\MYHUB.REP C:\\WORK\\MYHUB.MSG C:\\WORK\\REP.LOG "
       ">COMPRESS.LOG",
       "PKZIP -M '" + c + "/REP/MYHUB.REP' '" + c + "/WORK/MYHUB.MSG' '" + c +
           "/WORK/REP.LOG'" + log},
      {"PKUNZIP -O C:\\QWK\\MYHUB.QWK MESSAGES.DAT CONTROL.DAT NETFLAGS.DAT "
       "C:\\WORK\\ >COMPRESS.LOG",
       "PKUNZIP -O '" + c +
           "/QWK/MYHUB.QWK' MESSAGES.DAT CONTROL.DAT "
           "NETFLAGS.DAT '" +
           c + "/WORK/'" + log},
  };
  EXPECT_EQ(b.t.commands.records(), want);
  // On the screen each shows as built, in 76 columns, in yellow on blue
  // at column 2 of the row above the window's lower border.
  for (const platform::Command& cmd : want) {
    bool seen = false;
    // The third command is 88 characters long and is compared by its first 76; the first has 68
    // and is compared whole.
    for (const auto& p : b.t.screen.puts())
      if (p.text.rfind(cmd.shown.substr(0, 76), 0) == 0 && p.col == 2 &&
          p.row == 24 && p.attr == 0x1E)
        seen = true;
    EXPECT_TRUE(seen) << cmd.shown;
  }
}

// An import that stores `counts[i]` messages from the i-th packet.
void StoreMessages(RunBench& b, std::vector<int> counts,
                   std::vector<bool> keep = {}) {
  // The lists are captured by value because the function is called long after StoreMessages has
  // returned; the bench is captured by reference and must outlive it.
  b.scans.importPacket = [&b, counts, keep](Session& s, const ImportRequest& r,
                                            int16_t&) {
    // Taken before the name is added, so the first packet gets index 0. Packets beyond the end of
    // counts store nothing, and those beyond the end of keep are not kept.
    size_t i = b.imported.size();
    b.imported.push_back(r.packetName);
    for (int m = 0; m < (i < counts.size() ? counts[i] : 0); ++m)
      (void)MessageTick(s);
    ImportOutcome out;
    out.keepPacket = i < keep.size() && keep[i];
    return out;
  };
}

TEST(ImportPackets, EachFoundPacketInOrderWithItsOwnPause) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"QWKPATH=QWK", "KILLQWK=Y"});
  // Created out of order on purpose: the import order, QWK first and then by the last digit, has
  // to come from the search.
  for (const char* p : {"QWK/MYHUB.QW3", "QWK/MYHUB.QWK", "QWK/MYHUB.QW0"})
    b.t.WriteFile(p, "packet");
  // By position in the import order: QWK stores nothing, QW0 two messages, QW3 nothing. The run
  // total is thus 0, 2 and 2 when each deletion is decided.
  StoreMessages(b, {0, 2, 0});
  b.Run("IMPORT MYHUB");

  EXPECT_EQ(b.imported,
            (std::vector<std::string>{"QWK\\MYHUB.QWK", "QWK\\MYHUB.QW0",
                                      "QWK\\MYHUB.QW3"}));
  EXPECT_TRUE(
      b.Shown("QWKs Found:  QWK\\MYHUB.QWK QWK\\MYHUB.QW0 "
              "QWK\\MYHUB.QW3"));
  EXPECT_TRUE(b.Shown("QWKs Found:  QWK\\MYHUB.QW0 QWK\\MYHUB.QW3"));
  EXPECT_TRUE(b.Shown("QWKs Found:  QWK\\MYHUB.QW3"));
  std::vector<std::string> shown = b.t.commands.shown();
  // An assertion that stops the test, since the lines below index into the list.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].substr(0, 25), "PKUNZIP -O QWK\\MYHUB.QWK ");
  EXPECT_EQ(shown[2].substr(0, 25), "PKUNZIP -O QWK\\MYHUB.QW3 ");
  int pauses = 0;
  for (const auto& p : b.t.screen.puts())
    if (p.text.rfind("  6 Second Pause", 0) == 0) ++pauses;
  EXPECT_EQ(pauses, 3);
  // KILLQWK: the first packet held no message and nothing was imported
  // before it, so it stays; the later ones go, whatever they held.
  EXPECT_TRUE(b.t.Exists("QWK/MYHUB.QWK"));
  EXPECT_FALSE(b.t.Exists("QWK/MYHUB.QW0"));
  EXPECT_FALSE(b.t.Exists("QWK/MYHUB.QW3"));
}

TEST(ImportPackets, APacketTheImportKeepsIsNotDeleted) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"QWKPATH=QWK", "KILLQWK=Y"});
  b.t.WriteFile("QWK/MYHUB.QWK", "packet");
  b.t.WriteFile("QWK/MYHUB.QW1", "packet");
  // The first packet stores three messages and would be deleted under KILLQWK, so only the request
  // to keep it can explain why it stays. The second asks for nothing and is deleted as usual.
  StoreMessages(b, {3, 1}, {true, false});
  b.Run("IMPORT MYHUB");
  EXPECT_TRUE(b.t.Exists("QWK/MYHUB.QWK"));
  EXPECT_FALSE(b.t.Exists("QWK/MYHUB.QW1"));  // KILLQWK is back for it
}

TEST(ImportPackets, NoPacketEndsTheRun) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"QWKPATH=QWK\\"});
  // Creates the directory with no packet in it. The search then ends the run before the loop, so
  // there is no pause and no unpack command.
  b.t.WriteFile("QWK/.keep", "");
  b.Run("IMPORT MYHUB");
  EXPECT_NE(ErrorLog(b).find(">  MYHUB.QW? packet not found  VELT.EXE Abort! "
                             "\r\n"),
            std::string::npos);
  EXPECT_TRUE(b.Shown("QWKs Found: "));
  EXPECT_FALSE(b.Shown("Second Pause"));
  EXPECT_TRUE(b.t.commands.records().empty());
}

TEST(ImportPackets, ExternalArchivingAndAWaitingMessagesFile) {
  // A packet found although the packets are unpacked outside: unpacked
  // here all the same.
  RunBench found;
  found.WriteBoard();
  found.WriteConfig({"QWKPATH=QWK", "ARCHIVE=EXTERNAL"});
  found.t.WriteFile("QWK/MYHUB.QWK", "packet");
  found.Run("IMPORT MYHUB");
  EXPECT_NE(ErrorLog(found).find(">  WORK\\MESSAGES.DAT not found! \r\n"),
            std::string::npos);
  EXPECT_TRUE(
      found.Shown("  Please see the documentation on external compression!"));
  EXPECT_NE(ErrorLog(found).find(
                ">  Will ignore ARCHIVE=EXTERNAL & attempt using shell \r\n"),
            std::string::npos);
  // The one command is the unpack that was tried despite the setting.
  EXPECT_EQ(found.t.commands.records().size(), 1u);

  // A MESSAGES.DAT in the work directory is imported as it is: no search,
  // no unpack, and with ARCHIVE=EXTERNAL nothing is cleaned up.
  RunBench waiting;
  waiting.WriteBoard();
  waiting.WriteConfig({"QWKPATH=QWK", "ARCHIVE=EXTERNAL"});
  waiting.t.WriteFile("QWK/MYHUB.QWK", "packet");
  waiting.t.WriteFile("WORK/MESSAGES.DAT", std::string(256, 'x'));
  waiting.Run("IMPORT MYHUB");
  // The import is called once with an empty name, since no packet was chosen; the packet in QWK is
  // neither read nor deleted.
  EXPECT_EQ(waiting.imported, (std::vector<std::string>{""}));
  EXPECT_TRUE(waiting.t.commands.records().empty());
  EXPECT_FALSE(waiting.Shown("QWKs Found"));
  // CleanUp returns before its deletions when archiving is external.
  EXPECT_TRUE(waiting.t.Exists("WORK/MESSAGES.DAT"));
  EXPECT_TRUE(waiting.t.Exists("QWK/MYHUB.QWK"));
}

TEST(CleanUp, AnImportLeavesTheExportsWorkMessageFile) {
  RunBench b;
  b.WriteBoard();
  b.WriteConfig({"QWKPATH=QWK"});
  b.t.WriteFile("QWK/MYHUB.QWK", "packet");
  const std::string leftover(384, 'm');  // a failed pack's messages
  b.t.WriteFile("WORK/MYHUB.MSG", leftover);
  // Plays the unpacker, leaving the files that CleanUp has to remove. REP.LOG is among them
  // because an import deletes it too and spares only the work message file.
  b.t.commands.set_action([&](const std::string&) {
    for (const char* f : {"MESSAGES.DAT", "CONTROL.DAT", "NETFLAGS.DAT"})
      b.t.WriteFile(std::string("WORK/") + f, "x");
    b.t.WriteFile("WORK/REP.LOG", "x");
    return 0;
  });
  b.Run("IMPORT MYHUB");
  // CleanUp spells some of these names in mixed case, such as Messages.dat, and the files in
  // capitals must go all the same.
  for (const char* f :
       {"MESSAGES.DAT", "CONTROL.DAT", "NETFLAGS.DAT", "REP.LOG"})
    EXPECT_FALSE(b.t.Exists(std::string("WORK/") + f)) << f;
  // The contents are compared, not just the presence, because the next export appends to these
  // messages.
  EXPECT_EQ(b.t.ReadFile("WORK/MYHUB.MSG"), leftover);
}

}  // namespace
}  // namespace velt
