// velt TOP and velt SET from the command line on a small board, checked in
// the files they leave.
#include <gtest/gtest.h>

#include "processor/pointers/testing/small_board.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;
using testing::PtrRecord;

// Conferences 0 (messages 1-10) and 2 (100-250) are exchanged with MYHUB.
void WriteBoard(const TempDir& dir) {
  // WriteHubBoard joins file names straight onto the path, so it needs the closing slash.
  testing::WriteHubBoard(dir.path() + "/");
}

ProgramResult Velt(const TempDir& dir, const std::vector<std::string>& args) {
  return RunProgram("velt", args, dir.path());
}

TEST(VeltTopSet, TopOnANewHostCreatesThePointerFile) {
  TempDir dir;
  WriteBoard(dir);
  // Without a conference number TOP moves every networked conference. Local Chat is not networked,
  // so its new record keeps -2 and the -1 counters.
  ProgramResult r = Velt(dir, {"TOP", "MYHUB"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            PtrRecord("Main Boa", "10", "0", "0", "0") +
                PtrRecord("Local Ch", "-2") +
                PtrRecord("Echo Tal", "250", "0", "0", "0"));
  EXPECT_EQ(dir.Read("MSGCOUNT.BIN"), std::string(4, '\0'));
  EXPECT_NE(r.out.find("  WARNING! Creating new pointer file: .\\MYHUB.PTR\n"),
            std::string::npos)
      << r.out;
  // TOP prints through a six-place template, hence "[   250]", while SET prints the plain number
  // text with one leading blank, "[ 240]". The conference name appears blank-padded to 12.
  EXPECT_NE(r.out.find("  Reset Echo Talk    pointer to TOP         [   250]"),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      dir.Read("ERROR.LOG")
          .find(">    WARNING! Creating new pointer file: .\\MYHUB.PTR \r\n"),
      std::string::npos);
}

TEST(VeltTopSet, SetAndTopChangeOnlyWhatTheyName) {
  TempDir dir;
  WriteBoard(dir);
  // The counts 9, 8 and 7 differ from each other and from 0, so a lost or swapped counter would
  // show.
  const std::string main = PtrRecord("Main Boa", "4", "9", "8", "7");
  const std::string local = PtrRecord("Local Ch", "-2");
  dir.Write("MYHUB.PTR", main + local + PtrRecord("Echo Tal", "120"));

  // Counting back 10 from the highest message, 250, gives 240 whatever the old pointer was. The
  // record's -1 counters become 0, and the other two records must stay byte for byte the same.
  ProgramResult r = Velt(dir, {"SET", "MYHUB", "2", "-10"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            main + local + PtrRecord("Echo Tal", "240", "0", "0", "0"));
  EXPECT_NE(r.out.find("  Echo Talk    pointer reset                [ 240]"),
            std::string::npos)
      << r.out;

  // Command and host name are accepted in lower case. The number limits TOP to conference 0, whose
  // existing counts are kept.
  r = Velt(dir, {"top", "myhub", "0"});
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            PtrRecord("Main Boa", "10", "9", "8", "7") + local +
                PtrRecord("Echo Tal", "240", "0", "0", "0"));

  // A conference the table does not hold changes nothing.
  std::string before = dir.Read("MYHUB.PTR");
  // The table holds conferences 0 to 2, so 3 is the first number past its end.
  r = Velt(dir, {"SET", "MYHUB", "3", "5"});
  EXPECT_NE(
      r.out.find("  Conference 3 is not in VELTCONF (conferences 0 to 2)"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Read("MYHUB.PTR"), before);
  // A missing log passes too; what must not appear is a warning, since the pointer file was there
  // from the start.
  EXPECT_FALSE(dir.Exists("ERROR.LOG") &&
               dir.Read("ERROR.LOG").find("WARNING") != std::string::npos);
}

TEST(VeltTopSet, ExportConvertsAnOldStylePointerFile) {
  TempDir dir;
  WriteBoard(dir);
  // One old line stands for conference 0 alone: pointer 7, then 5 imported, 3 exported and 1 with
  // the origin line. The other two conferences have to get new records during the conversion.
  dir.Write("MYHUB.PTR", " 7 )      5        3        1 \r\n");
  ProgramResult r = RunProgram("velt", {"EXPORT", "MYHUB"}, dir.path(),
                               blackbox::WithFastClock());
  EXPECT_EQ(r.exitCode, 0);
  // The pointer check then moves the conference the old file had no line
  // for (-2) to its base's lowest message.
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            PtrRecord("Main Boa", "7", "5", "3", "1") +
                PtrRecord("Local Ch", "-2") +
                PtrRecord("Echo Tal", "100", "0", "0", "0"));
  // The conversion must not leave its temporary file behind.
  EXPECT_FALSE(dir.Exists("VELT_PTR.$$$"));
  EXPECT_NE(r.out.find("  Reading old style pointer file"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace velt
