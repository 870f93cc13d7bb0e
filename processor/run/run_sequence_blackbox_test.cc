// velt EXPORT and IMPORT from the command line on a small board, with the
// shipped archivers and with a recording one, checked in the files they
// leave and in the transcript. The fast clock of the test tools makes the
// pause before processing pass in a moment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/real_commands.h"
#include "processor/pointers/testing/small_board.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

namespace fs = std::filesystem;
using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;
using platform::ShellQuote;
using testing::PtrRecord;

// The window's side, as the transcript shows it.
const std::string kSide = "\xE2\x94\x82";

class RunSequenceBlackBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v zip >/dev/null && command -v unzip "
                          ">/dev/null"),
              0)
        << "zip and unzip are needed: apt-get install zip unzip";
    testing::WriteBoard(dir.path() + "/", testing::SmallBoard());
    dir.Write("MYHUB.PTR", PtrRecord("Main Boa", "5", "0", "0", "0") +
                               PtrRecord("Local Ch", "-2") +
                               PtrRecord("Echo Tal", "120", "0", "0", "0"));
    dir.Write("WORK/.keep", "");
  }

  void Config(const std::vector<std::string>& lines = {},
              const std::string& workDir = "WORK\\") {
    std::string text =
        "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
        "CONVERT=2,7\r\nWORKDIR=" +
        workDir + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    dir.Write("MYHUB.CFG", text);
  }

  ProgramResult Velt(const std::vector<std::string>& args,
                     std::map<std::string, std::string> env = {}) {
    return RunProgram("velt", args, dir.path(),
                      blackbox::WithFastClock(std::move(env)));
  }

  // A zip of `files` (name, bytes) at `name` in the test folder.
  void Zip(const std::string& name,
           const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir stage;
    std::string list;
    for (const auto& [member, bytes] : files) {
      stage.Write(member, bytes);
      list += " " + ShellQuote(stage / member);
    }
    fs::create_directories(fs::path(dir / name).parent_path());
    std::string cmd = "zip -q -j " + ShellQuote(dir / name) + list;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  // A member of a zip in the test folder ("" when it is not there).
  std::string Member(const std::string& zip, const std::string& member) {
    std::string out = dir / "member.out";
    std::string cmd = "unzip -p " + ShellQuote(dir / zip) + " " +
                      ShellQuote(member) + " >" + ShellQuote(out) +
                      " 2>/dev/null";
    int status = std::system(cmd.c_str());
    std::string bytes = dir.Read("member.out");
    fs::remove(out);
    return status == 0 ? bytes : "";
  }
  // A recording archiver: each argument it gets, a line each, in ARGS.
  std::string RecordingArchiver() {
    dir.Write("record.sh", "for a do printf '%s\\n' \"$a\"; done >>" +
                               ShellQuote(dir / "ARGS") + "\necho recorded\n");
    return "/bin/sh " + ShellQuote(dir / "record.sh");
  }
  std::string ErrorLog() { return dir.Read("ERROR.LOG"); }

  // Texts that must come in this order in the transcript.
  static void InOrder(const std::string& out,
                      const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& t : texts) {
      size_t found = out.find(t, at);
      ASSERT_NE(found, std::string::npos)
          << "\"" << t << "\" after " << at << " in\n"
          << out;
      at = found + t.size();
    }
  }

  TempDir dir;
};

TEST_F(RunSequenceBlackBox, NothingToSendRunsNoArchiver) {
  Config({"COMPRESS=" + RecordingArchiver()});
  ProgramResult r = Velt({"EXPORT", "MYHUB"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(dir.Exists("ARGS"));
  EXPECT_FALSE(dir.Exists("COMPRESS.LOG"));
  EXPECT_FALSE(dir.Exists("MYHUB.REP"));
  EXPECT_FALSE(dir.Exists("WORK/MYHUB.MSG"));
  EXPECT_NE(r.out.find(kSide + "            No packet to send..."),
            std::string::npos)
      << r.out;
  // The transcript reads as the run went, without escape sequences.
  InOrder(
      r.out,
      {"Commandline: EXPORT MYHUB . .", "Reading MYHUB HOST Configuration",
       "Checking pointers against message bases",
       "MultiNode AutoSpeed DISABLED!",
       "  0 Second Pause [ESC=abort; SPACE=pause; OTHER=continue]",
       " FLAGS:  ", "Processing MYHUB Mail...", "      0 Messages for EXPORT",
       "      0 ZK taglines", "VELT.EXE EXPORT MYHUB done.\n"});
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(dir.Exists("MYHUB.RPT"));
}

TEST_F(RunSequenceBlackBox, OnlyAndNetNewsOutsideTheirRanges) {
  // Thirteen conferences, 0, 2 and 12 exchanged: maxLocal is 12.
  std::vector<testing::BoardConf> board;
  for (int n = 0; n < 13; ++n)
    board.push_back({"Conf " + std::to_string(n), 10, 1, true});
  testing::WriteBoard(dir.path() + "/", board);
  dir.Write("MYHUB.PTR", "");
  Config({"CONVERT=12", "NETNEWS=13"});
  // The panel names each conference the loop exports.
  auto panel = [](int n) {
    std::string num = std::to_string(n);
    return "Conf" + std::string(5 - num.size(), ' ') + num + " Conf " + num +
           " ";
  };
  ProgramResult r = Velt({"EXPORT", "MYHUB", "ONLY", "99"});
  EXPECT_EQ(r.out.find("Processing ONLY local"), std::string::npos);
  EXPECT_EQ(r.out.find("Bad NETNEWS"), std::string::npos);
  for (int n : {0, 2, 12})
    EXPECT_NE(r.out.find(panel(n)), std::string::npos) << n << "\n" << r.out;

  r = Velt({"EXPORT", "MYHUB", "ONLY", "12"});
  EXPECT_NE(r.out.find("Processing ONLY local 12  (Conf 12     )\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(panel(12)), std::string::npos);
  EXPECT_EQ(r.out.find(panel(2)), std::string::npos);
}

TEST_F(RunSequenceBlackBox, NoExchangedConferenceWithTopAsWithExport) {
  dir.Write("MYHUB.CFG", "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\n");
  for (const char* command : {"TOP", "EXPORT"}) {
    ProgramResult r = Velt({command, "MYHUB"});
    EXPECT_NE(r.out.find("NO Echo Conferences in .CFG!\n"), std::string::npos)
        << command << "\n"
        << r.out;
    EXPECT_EQ(r.out.find("Second Pause"), std::string::npos) << command;
  }
  // Logged once for each run.
  const std::string log = ErrorLog();
  size_t first = log.find(">  NO Echo Conferences in .CFG! \r\n");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find(">  NO Echo Conferences in .CFG! \r\n", first + 1),
            std::string::npos)
      << log;
}

TEST_F(RunSequenceBlackBox, OverwriteWithReplyProcessO) {
  Config({"REPLY_PROCESS=O"});
  dir.Write("MYHUB.REP", "an old reply packet");
  dir.Write("WORK/MYHUB.MSG", std::string(256, 'm'));
  ProgramResult r = Velt({"EXPORT", "MYHUB"});
  EXPECT_NE(r.out.find(".\\MYHUB.REP file exists!  OVERWRITE!\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(ErrorLog().find(">  .\\MYHUB.REP file exists!  OVERWRITE! \r\n"),
            std::string::npos);
  EXPECT_FALSE(dir.Exists("MYHUB.REP"));
  EXPECT_FALSE(dir.Exists("WORK/MYHUB.MSG"));
  EXPECT_NE(r.out.find("No packet to send..."), std::string::npos);
}

TEST_F(RunSequenceBlackBox, AppendExtractsTheOldPacketFirst) {
  Config();
  const std::string msg = std::string(128, 'h') + std::string(128, 'm');
  Zip("MYHUB.REP", {{"MYHUB.MSG", msg}, {"REP.LOG", "old log\r\n"}});
  const std::string packet = dir.Read("MYHUB.REP");
  ProgramResult r = Velt({"EXPORT", "MYHUB"});
  EXPECT_NE(r.out.find(".\\MYHUB.REP file exists!  APPEND!\n"),
            std::string::npos)
      << r.out;
  // The command as the table gives it, in the message window.
  EXPECT_NE(
      r.out.find(kSide + "PKUNZIP -O .\\MYHUB.REP MYHUB.MSG REP.LOG WORK\\ "
                         ">COMPRESS.LOG   "),
      std::string::npos)
      << r.out;
  EXPECT_FALSE(r.out.find("UnCompress failed!!") != std::string::npos);
  // Nothing new: the old packet stays as it was, the extracted files go.
  EXPECT_EQ(dir.Read("MYHUB.REP"), packet);
  EXPECT_FALSE(dir.Exists("WORK/MYHUB.MSG"));
  EXPECT_FALSE(dir.Exists("WORK/REP.LOG"));
  EXPECT_TRUE(dir.Exists("COMPRESS.LOG"));
}

TEST_F(RunSequenceBlackBox, UnCompressFailedWhenNoWorkFileComesOut) {
  Config();
  Zip("MYHUB.REP", {{"OTHER.TXT", "not the messages"}});
  ProgramResult r = Velt({"EXPORT", "MYHUB"});
  EXPECT_NE(r.out.find(kSide + "UnCompress failed!!   "), std::string::npos)
      << r.out;
  EXPECT_NE(ErrorLog().find(">  UnCompress failed!! \r\n"), std::string::npos);
  EXPECT_NE(r.out.find("MYHUB.MSG not found"), std::string::npos)
      << "the archiver's log is shown";
  EXPECT_EQ(r.out.find("Messages for EXPORT"), std::string::npos);
  EXPECT_TRUE(dir.Exists("MYHUB.RPT"));
  EXPECT_NE(r.out.find("VELT.EXE EXPORT MYHUB done."), std::string::npos);
}

TEST_F(RunSequenceBlackBox, LeftoverWorkMessageFiles) {
  // The header block alone: deleted, and the extraction then finds no
  // reply packet.
  Config();
  dir.Write("WORK/MYHUB.MSG", std::string(128, 'h'));
  ProgramResult r = Velt({"EXPORT", "MYHUB"});
  EXPECT_NE(r.out.find(".\\MYHUB.REP file exists!  APPEND!\n"),
            std::string::npos);
  EXPECT_EQ(r.out.find("APPEND without EXTRACT!"), std::string::npos);
  EXPECT_NE(r.out.find("UnCompress failed!!"), std::string::npos);
  EXPECT_FALSE(dir.Exists("WORK/MYHUB.MSG"));

  // One with messages: packed as it is, though no new message is found.
  dir.Write("ERROR.LOG", "");
  const std::string msg = std::string(128, 'h') + std::string(128, 'm');
  dir.Write("WORK/MYHUB.MSG", msg);
  r = Velt({"EXPORT", "MYHUB"});
  EXPECT_NE(
      r.out.find("WORK\\MYHUB.MSG file exists!  APPEND without EXTRACT!\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(
      r.out.find(kSide + "PKZIP -M .\\MYHUB.REP WORK\\MYHUB.MSG WORK\\REP.LOG "
                         ">COMPRESS.LOG"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Compression failed!!"), std::string::npos);
  EXPECT_EQ(Member("MYHUB.REP", "MYHUB.MSG"), msg);
  EXPECT_FALSE(dir.Exists("WORK/MYHUB.MSG"));
}

// An old reply packet the pack could not update (here: damaged) is still
// there afterwards; that is no success, and the work message file, whose
// messages' pointers are stored, stays for the next run.
TEST_F(RunSequenceBlackBox, AFailedPackKeepsTheWorkMessageFile) {
  Config();
  dir.Write("MYHUB.REP", "damaged: not a zip file at all");
  const std::string msg = std::string(128, 'h') + std::string(256, 'm');
  dir.Write("WORK/MYHUB.MSG", msg);
  ProgramResult r = Velt({"EXPORT", "MYHUB"});
  EXPECT_NE(r.out.find(kSide + "Compression failed!!   "), std::string::npos)
      << r.out;
  EXPECT_NE(ErrorLog().find(">  Compression failed!! \r\n"), std::string::npos);
  EXPECT_EQ(dir.Read("MYHUB.REP"), "damaged: not a zip file at all");
  EXPECT_EQ(dir.Read("WORK/MYHUB.MSG"), msg);
  EXPECT_NE(r.out.find("VELT.EXE EXPORT MYHUB done."), std::string::npos);
}

TEST_F(RunSequenceBlackBox, QwkAndQw3AreFoundAndImportedInOrder) {
  Config({"QWKPATH=QWK\\", "KILLQWK=Y"});
  Zip("QWK/MYHUB.QWK",
      {{"MESSAGES.DAT", std::string(256, '1')}, {"CONTROL.DAT", "first"}});
  Zip("QWK/MYHUB.QW3", {{"MESSAGES.DAT", std::string(256, '2')}});
  ProgramResult r = Velt({"IMPORT", "MYHUB"});
  EXPECT_EQ(r.exitCode, 0);
  InOrder(r.out,
          {"QWKs Found:  QWK\\MYHUB.QWK QWK\\MYHUB.QW3\n",
           "Mailpacket to process...                    [QWK\\MYHUB.QWK]\n",
           "  0 Second Pause",
           kSide + "PKUNZIP -O QWK\\MYHUB.QWK MESSAGES.DAT CONTROL.DAT "
                   "NETFLAGS.DAT WORK\\ >CO",
           "      0 Messages for IMPORT", "QWKs Found:  QWK\\MYHUB.QW3\n",
           "  0 Second Pause",
           kSide + "PKUNZIP -O QWK\\MYHUB.QW3 MESSAGES.DAT CONTROL.DAT "
                   "NETFLAGS.DAT WORK\\ >CO",
           "VELT.EXE IMPORT MYHUB done.\n"});
  // The packets were unpacked and their files cleaned up; with no message
  // imported KILLQWK deletes neither packet.
  EXPECT_FALSE(dir.Exists("WORK/MESSAGES.DAT"));
  EXPECT_FALSE(dir.Exists("WORK/CONTROL.DAT"));
  EXPECT_TRUE(dir.Exists("QWK/MYHUB.QWK"));
  EXPECT_TRUE(dir.Exists("QWK/MYHUB.QW3"));
}

// A work directory whose name holds a blank, ";", ">" and "#" (left to the
// shell as it stands, the name would end the command and create PWNED):
// the shell gets every name the system put in as one quoted host path, so
// only the archiver runs.
TEST_F(RunSequenceBlackBox, AwkwardNamesRunNothingButTheArchiver) {
  const std::string work = "MY WORK;>PWNED #";
  const std::string workDos = "C:\\" + work + "\\";
  const std::string workHost = dir / ("C/" + work) + "/";
  fs::create_directories(dir / ("C/" + work));
  fs::create_directories(dir / "C/QWK");
  fs::create_directories(dir / "C/REP");
  std::map<std::string, std::string> env = {{"DOSDRIVE_C", dir / "C"}};

  // The shipped PKZIP packs the work message file found there.
  Config({"REPDIR=C:\\REP\\"}, workDos);
  const std::string msg = std::string(128, 'h') + std::string(128, 'm');
  dir.Write("C/" + work + "/MYHUB.MSG", msg);
  ProgramResult r = Velt({"EXPORT", "MYHUB"}, env);
  const std::string pack = "PKZIP -M C:\\REP\\MYHUB.REP " + workDos +
                           "MYHUB.MSG " + workDos + "REP.LOG >COMPRESS.LOG";
  EXPECT_NE(r.out.find(kSide + pack.substr(0, 76) + "  " + kSide),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Member("C/REP/MYHUB.REP", "MYHUB.MSG"), msg);
  EXPECT_FALSE(dir.Exists("C/" + work + "/MYHUB.MSG"));

  // A recording unpacker sees each name as one argument, a host path.
  Config({"QWKPATH=C:\\QWK\\", "UNCOMPRESS=" + RecordingArchiver() + " -O"},
         workDos);
  dir.Write("C/QWK/MYHUB.QWK", "a packet");
  r = Velt({"IMPORT", "MYHUB"}, env);
  EXPECT_EQ(dir.Read("ARGS"),
            "-O\n" + dir / "C/QWK/MYHUB.QWK" +
                "\nMESSAGES.DAT\nCONTROL.DAT\nNETFLAGS.DAT\n" + workHost +
                "\n");
  EXPECT_NE(r.out.find("recorded"), std::string::npos) << "its log is shown";
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    std::string name = e.path().filename().string();
    EXPECT_TRUE(name != "PWNED" && name != "pwned") << e.path();
  }
}

}  // namespace
}  // namespace velt
