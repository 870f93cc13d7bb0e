// velt TOP and SET on a small board where the names it tests are not plain
// files: a character device, a FIFO, a symbolic link leading nowhere, a
// damaged pointer record, numbers too large for a conference. Every one is
// left as it was, no run waits, and what the run says names what it met.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fakes/nonregular_files.h"
#include "processor/pointers/testing/small_board.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;
using testing::PtrRecord;

// Conferences 0 (messages 1-10) and 2 (100-250) are exchanged with MYHUB.
void WriteBoard(const TempDir& dir, const std::string& extraConfig = "") {
  testing::WriteHubBoard(dir.path() + "/", extraConfig);
}

// A run that must end by itself within seconds.
ProgramResult Velt(const TempDir& dir, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {}) {
  ProgramResult r = RunProgram("velt", args, dir.path(), env, 20);
  EXPECT_EQ(r.exitCode, 0) << "did not end, or ended badly: " << r.out;
  return r;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const std::vector<std::vector<std::string>> kTopAndSet = {
    {"TOP", "MYHUB"}, {"SET", "MYHUB", "2", "-10"}};

// What a name is made as, for one case.
enum class Make { kNullDevice, kFifo, kDanglingLink };

// Makes `name` in `dir`; false when this user may not (a device needs
// root).
bool MakeAt(const TempDir& dir, const std::string& name, Make what) {
  std::string path = dir / name;
  switch (what) {
    case Make::kNullDevice:
      return pt::MakeNullDevice(path);
    case Make::kFifo:
      return pt::MakeFifo(path);
    case Make::kDanglingLink:
      fs::create_symlink("GHOST", path);
      return true;
  }
  return false;
}

char KindFor(Make what) {
  return what == Make::kNullDevice ? 'c' : what == Make::kFifo ? 'p' : 'l';
}

// The names of the cases: mknod NULLDEV c 1 3, mkfifo PIPE, ln -s GHOST
// TLINK.
std::string NameFor(Make what) {
  return what == Make::kNullDevice ? "NULLDEV"
         : what == Make::kFifo     ? "PIPE"
                                   : "TLINK";
}

// The places a non-regular name meets an existence test, for one kind: the
// conference table (VELTCONF=NULLDEV), the node status file
// (NETUSER=NULLDEV) and a message base. False when the kind cannot be made
// here.
bool NonRegularNamesStay(Make what) {
  const std::string name = NameFor(what);
  struct Place {
    std::map<std::string, std::string> env;
    std::string extraConfig;
    std::string name;  // made in the folder
    std::string said;  // on the screen or in ERROR.LOG
    bool pointersMade;
  } places[] = {
      {{{"VELTCONF", name}},
       "",
       name,
       "WARNING!  Could not find .\\VELTCONF file",
       false},
      {{},
       "NETUSER=" + name + "\r\n",
       name,
       "  Invalid NETUSER= in config file - " + name,
       true},
      {{}, "", "MSGS/C2", "MessageBase Missing: MSGS\\C2", true},
  };
  for (const std::vector<std::string>& args : kTopAndSet) {
    for (const Place& p : places) {
      std::string label = args[0] + " " + p.name;
      TempDir dir;
      WriteBoard(dir, p.extraConfig);
      fs::remove(dir / p.name);
      if (!MakeAt(dir, p.name, what)) return false;
      ProgramResult r = Velt(dir, args, p.env);
      EXPECT_TRUE(Has(r.out + dir.Read("ERROR.LOG"), p.said)) << label << r.out;
      EXPECT_EQ(pt::KindAt(dir / p.name), KindFor(what)) << label;
      EXPECT_EQ(pt::KindAt(dir / "GHOST"), '-') << label;
      EXPECT_EQ(pt::KindAt(dir / "MSGS/GHOST"), '-') << label;
      EXPECT_EQ(dir.Exists("MYHUB.PTR"), p.pointersMade) << label;
      // A conference whose base is no file has its pointer say so.
      if (p.name == "MSGS/C2") {
        EXPECT_EQ(dir.Read("MYHUB.PTR").substr(80),
                  PtrRecord("Echo Tal", "-2", "0", "0", "0"))
            << label;
      }
    }
  }
  return true;
}

TEST(NonRegularFiles, CharacterDeviceIsNoFileAndStays) {
  if (!NonRegularNamesStay(Make::kNullDevice))
    GTEST_SKIP() << "mknod refused: this user may not make a device";
}

TEST(NonRegularFiles, FifoIsNoFileAndStays) {
  EXPECT_TRUE(NonRegularNamesStay(Make::kFifo));
}

TEST(NonRegularFiles, DanglingLinkIsAbsentAndStays) {
  EXPECT_TRUE(NonRegularNamesStay(Make::kDanglingLink));

  // ln -s GHOST.CFG OTHER.CFG; velt TOP OTHER
  TempDir dir;
  WriteBoard(dir);
  fs::create_symlink("GHOST.CFG", dir / "OTHER.CFG");
  ProgramResult r = Velt(dir, {"TOP", "OTHER"});
  EXPECT_TRUE(Has(r.out, "OTHER.CFG file does not exist!  Aborted!")) << r.out;
  EXPECT_EQ(pt::KindAt(dir / "OTHER.CFG"), 'l');
  EXPECT_EQ(fs::read_symlink(dir / "OTHER.CFG"), "GHOST.CFG");
  EXPECT_EQ(pt::KindAt(dir / "GHOST.CFG"), '-');
}

TEST(NonRegularFiles, EmptyFileBehindALinkIsAbsentAndBothStay) {
  TempDir dir;
  WriteBoard(dir);
  dir.Write("EMPTY.CFG", "");
  fs::create_symlink("EMPTY.CFG", dir / "OTHER.CFG");
  ProgramResult r = Velt(dir, {"TOP", "OTHER"});
  EXPECT_TRUE(Has(r.out, "OTHER.CFG file does not exist!  Aborted!")) << r.out;
  EXPECT_EQ(pt::KindAt(dir / "OTHER.CFG"), 'l');
  EXPECT_EQ(pt::KindAt(dir / "EMPTY.CFG"), 'f');
}

TEST(NonRegularFiles, DamagedPointerRecordIsResetAndTheOthersKept) {
  TempDir dir;
  WriteBoard(dir);
  std::string main = PtrRecord("Main Boa", "250", "11", "22", "33");
  std::string local = PtrRecord("Local Ch", "12", "4", "5", "6");
  std::string echo = PtrRecord("Echo Tal", "120", "40", "50", "6");
  main[37] = 'X';  // byte 37 of the first record
  dir.Write("MYHUB.PTR", main + local + echo);

  ProgramResult r = Velt(dir, {"SET", "MYHUB", "2", "-10"});
  // Reset as a new record ("-2", counters "-1"), then moved by the pointer
  // check that SET runs before it ends to the base's lowest message, with
  // its counters turned into "0".
  EXPECT_EQ(dir.Read("MYHUB.PTR"),
            PtrRecord("Main Boa", "1", "0", "0", "0") + local +
                PtrRecord("Echo Tal", "240", "40", "50", "6"));
  EXPECT_FALSE(Has(r.out, "old style")) << r.out;
  EXPECT_FALSE(dir.Exists("VELT_PTR.$$$"));
  const std::string said =
      "  Reset damaged pointer record of conference 0 (Main Board) in "
      ".\\MYHUB.PTR";
  EXPECT_TRUE(Has(r.out, said)) << r.out;
  EXPECT_TRUE(Has(dir.Read("ERROR.LOG"), ">  " + said + " \r\n"))
      << dir.Read("ERROR.LOG");
}

TEST(NonRegularFiles, FatalMessageNamesTheFile) {
  TempDir dir;
  WriteBoard(dir);
  fs::create_directory(dir / "MSGCOUNT.BIN");
  ProgramResult r = Velt(dir, {"TOP", "MYHUB"});
  EXPECT_TRUE(Has(r.out, "Error Code 75  .\\MSGCOUNT.BIN")) << r.out;
  EXPECT_TRUE(
      Has(dir.Read("ERROR.LOG"), ">  Error Code 75  .\\MSGCOUNT.BIN \r\n"))
      << dir.Read("ERROR.LOG");
  EXPECT_EQ(pt::KindAt(dir / "MSGCOUNT.BIN"), 'd');
}

TEST(NonRegularFiles, NumbersAreShownAsTyped) {
  struct Case {
    std::vector<std::string> args;
    std::string extraConfig;
    std::string shown;
  } cases[] = {
      {{"TOP", "MYHUB", "40000"},
       "",
       "  Conference 40000 is not in VELTCONF (conferences 0 to 2)"},
      {{"TOP", "MYHUB", "-40000"},
       "",
       "  Conference-40000 is not in VELTCONF (conferences 0 to 2)"},
      {{"SET", "MYHUB", "99999999999999999999", "5"},
       "",
       "  Conference 99999999999999999999 is not in VELTCONF (conferences 0 "
       "to 2)"},
      {{"TOP", "MYHUB"},
       "CONVERT=99999999999999999999999\r\n",
       "Conference number too high! - 99999999999999999999999"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBoard(dir, c.extraConfig);
    ProgramResult r = Velt(dir, c.args);
    EXPECT_TRUE(Has(r.out, c.shown)) << r.out;
    EXPECT_TRUE(Has(dir.Read("ERROR.LOG"), ">  " + c.shown + " \r\n"))
        << dir.Read("ERROR.LOG");
    EXPECT_FALSE(dir.Exists("MYHUB.PTR"));
  }
}

}  // namespace
}  // namespace velt
