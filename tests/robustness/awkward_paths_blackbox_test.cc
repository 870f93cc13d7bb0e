// Directory names with blanks, quotes and shell metacharacters in each of
// the settings whose names go into an archiver's command (the packet
// folder, the reply folder and the work folder), for the pack of an
// export and the unpack of an import: nothing but the archiver runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/real_commands.h"
#include "processor/pointers/testing/small_board.h"
#include "tests/blackbox/program_runner.h"

namespace {

namespace fs = std::filesystem;
using blackbox::ProgramResult;
using blackbox::TempDir;
using platform::ShellQuote;
using velt::testing::PtrRecord;

// Each would, left to the shell as it stands, create a file named PWNED.
// Upper case, as the settings are read; the packet folder's setting ends
// at a ";" (what follows is a comment), so the first is not tried there.
const char* const kAwkward[] = {
    "MY WORK;>PWNED #", "MY WORK >PWNED #", "A&>PWNED&B",
    "Q'$(>PWNED)'Q",    "B`>PWNED`B",       "D\"|>PWNED|\"D",
};

enum class Setting { kQwkPath, kRepDir, kWorkDir };

class AwkwardPaths : public ::testing::TestWithParam<Setting> {};

// The board with the awkward folder under drive C: in the one setting,
// the other two plain, and a recording archiver for both commands.
class Board {
 public:
  Board(Setting setting, const std::string& awkward) {
    velt::testing::WriteBoard(dir_.path() + "/", velt::testing::SmallBoard());
    dir_.Write("MYHUB.PTR", PtrRecord("Main Boa", "5", "0", "0", "0") +
                                PtrRecord("Local Ch", "-2") +
                                PtrRecord("Echo Tal", "120", "0", "0", "0"));
    std::string qwk = setting == Setting::kQwkPath ? awkward : "QWK";
    std::string rep = setting == Setting::kRepDir ? awkward : "REP";
    std::string work = setting == Setting::kWorkDir ? awkward : "WORK";
    for (const std::string& d : {qwk, rep, work})
      fs::create_directories(dir_ / ("C/" + d));
    work_ = "C/" + work + "/";
    qwk_ = "C/" + qwk + "/";
    dir_.Write("record.sh", "for a do printf '%s\\n' \"$a\"; done >>" +
                                ShellQuote(dir_ / "ARGS") +
                                "\necho recorded\n");
    std::string archiver = "/bin/sh " + ShellQuote(dir_ / "record.sh");
    dir_.Write("MYHUB.CFG",
               "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
               "CONVERT=2,7\r\nWORKDIR=C:\\" +
                   work + "\\\r\nREPDIR=C:\\" + rep + "\\\r\nQWKPATH=C:\\" +
                   qwk + "\\\r\nCOMPRESS=" + archiver +
                   "\r\nUNCOMPRESS=" + archiver + " -O\r\n");
  }

  ProgramResult Velt(const std::string& command) {
    return blackbox::RunProgram(
        "velt", {command, "MYHUB"}, dir_.path(),
        blackbox::WithFastClock({{"DOSDRIVE_C", dir_ / "C"}}));
  }

  // No PWNED anywhere under the board, nor in the current directory.
  void ExpectNothingElseRan(const std::string& what) const {
    for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
      std::string name = e.path().filename().string();
      EXPECT_TRUE(name != "PWNED" && name != "pwned") << what << e.path();
    }
    EXPECT_FALSE(fs::exists("PWNED")) << what;
  }

  TempDir dir_;
  std::string work_;
  std::string qwk_;
};

TEST_P(AwkwardPaths, OnlyTheArchiverRuns) {
  for (const char* awkward : kAwkward) {
    if (GetParam() == Setting::kQwkPath &&
        std::string_view(awkward).find(';') != std::string_view::npos)
      continue;
    std::string what = std::string(awkward) + ": ";
    {
      Board b(GetParam(), awkward);
      b.dir_.Write(b.work_ + "MYHUB.MSG",
                   std::string(128, 'h') + std::string(128, 'm'));
      ProgramResult r = b.Velt("EXPORT");
      EXPECT_EQ(r.exitCode, 0) << what << r.out;
      b.ExpectNothingElseRan(what + "export ");
      // The recorder was given the work message file as one argument.
      ASSERT_TRUE(b.dir_.Exists("ARGS")) << what << r.out;
      EXPECT_NE(b.dir_.Read("ARGS").find(b.dir_ / (b.work_ + "MYHUB.MSG\n")),
                std::string::npos)
          << what << b.dir_.Read("ARGS");
    }
    {
      Board b(GetParam(), awkward);
      b.dir_.Write(b.qwk_ + "MYHUB.QWK", "a packet");
      ProgramResult r = b.Velt("IMPORT");
      b.ExpectNothingElseRan(what + "import ");
      ASSERT_TRUE(b.dir_.Exists("ARGS")) << what << r.out;
      EXPECT_NE(b.dir_.Read("ARGS").find(b.dir_ / (b.qwk_ + "MYHUB.QWK\n")),
                std::string::npos)
          << what << b.dir_.Read("ARGS");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, AwkwardPaths,
                         ::testing::Values(Setting::kQwkPath, Setting::kRepDir,
                                           Setting::kWorkDir),
                         [](const ::testing::TestParamInfo<Setting>& s) {
                           return std::string(
                               s.param == Setting::kQwkPath  ? "QwkPath"
                               : s.param == Setting::kRepDir ? "RepDir"
                                                             : "WorkDir");
                         });

}  // namespace
