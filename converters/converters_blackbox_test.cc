// Runs the built mkboard and mkdoor in a fresh folder with a controlled
// environment and compares the tables they write byte by byte, and their
// standard output and error by exact text. Standard output is a file here,
// so progress comes as plain lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/blackbox/program_runner.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out, err;
};

class ConverterRun : public ::testing::Test {
 protected:
  // Runs build/bin/<program> in the work folder with exactly `env` (and
  // PATH and HOME).
  Result Run(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}) {
    blackbox::ProgramResult r =
        blackbox::RunProgram(program, args, work_.path(), env);
    return Result{r.exitCode, r.out, r.err};
  }

  void Write(const std::string& name, const std::string& bytes) {
    work_.Write(name, bytes);
  }
  std::string Read(const std::string& name) { return work_.Read(name); }
  bool Exists(const std::string& name) { return work_.Exists(name); }
  void SetTime(const std::string& name, time_t seconds) {
    struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / name).c_str(), t, 0), 0) << name;
  }

  blackbox::TempDir work_;
  fs::path dir_ = work_.path();
};

// ---------------------------------------------------------------- fixtures

// One 33-line CNAMES block. Unused lines hold text that would show if a
// line were taken from the wrong place.
struct Block {
  std::string name = "MAIN";
  std::string news = "0";                    // line 5
  std::string echo = "0";                    // line 6
  std::string value = "0";                   // line 9
  std::string path = "C:\\PCB\\MAIN\\MSGS";  // line 10
  std::string dlpath = "";                   // line 33

  std::string Lines() const {
    std::vector<std::string> l(33, "unused line");
    l[0] = name;
    l[4] = news;
    l[5] = echo;
    l[8] = value;
    l[9] = path;
    l[32] = dlpath;
    std::string s;
    for (const std::string& line : l) s += line + "\r\n";
    return s;
  }
};

std::string Cnames(const std::vector<Block>& blocks) {
  std::string s;
  for (const Block& b : blocks) s += b.Lines();
  return s;
}

// An expected table record, written out independently of the code: name
// and path as they must be stored (before padding), value byte and flags
// (1 echo, 2 news).
std::string Rec(const std::string& name, const std::string& path, int value,
                int flags) {
  std::string r = name.substr(0, 12);
  r.resize(12, ' ');
  std::string p = path;
  p.resize(30, ' ');
  r += p;
  r += static_cast<char>(value);
  r += static_cast<char>(flags);
  r += std::string(33, ' ') + "x\r\n";
  return r;
}

// One CONFINFO record of 473 bytes.
std::string Confinfo(const std::string& name, const std::string& path, int news,
                     int echo, int value) {
  std::string r(473, '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[12] = static_cast<char>(news);
  r[13] = static_cast<char>(echo);
  r[18] = static_cast<char>(value);
  r[20] = static_cast<char>(path.size());
  r.replace(21, path.size(), path);
  r[400] = 'Z';  // ignored bytes
  return r;
}

const char kMkboardHelp[] =
    "\nMKBOARD 1.00c  PCB14 CNAMES to VELTCONF 1.xx Utility  [Jun 26 1990]\n"
    " Syntax: MKBOARD [options...] d:/dir/cnames d:/dir/veltconf\n"
    "Options:\n"
    "  -b = bios write    d:/dir/cnames   = PCBoard 14.x CNAMES to read\n"
    "  -m = monochrome    d:/dir/veltconf = Velt VELTCONF to write/update\n"
    "  -c = CGA snow      \n"
    "  -i = ignore date -- default is to check filedates before executing\n";

const char kMkdoorHelp[] =
    "\nMKDOOR 1.00c  CONFINFO 3.xx to VELTCONF 1.xx Utility  [Jun 26 1990]\n"
    " Syntax: MKDOOR [options...] d:/dir/confinfo d:/dir/veltconf\n"
    "    alt: MKDOOR [options...] %confinfo% d:/dir/veltconf\n"
    "Options:\n"
    "  -b = bios write    d:/dir/confinfo = ProDoor CONFINFO file to read\n"
    "  -m = monochrome    d:/dir/veltconf = Velt VELTCONF to write/update\n"
    "  -c = CGA snow      \n"
    "  -i = ignore date -- default is to check filedates before executing\n";

// ------------------------------------------------------------ the frame

TEST_F(ConverterRun, HelpWithoutArgumentsWhateverTheVariableHolds) {
  Result r = Run("mkboard", {}, {{"MKBOARD", "-x"}});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kMkboardHelp);
  EXPECT_EQ(r.err, "");
  r = Run("mkdoor", {"HELP"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kMkdoorHelp);
}

TEST_F(ConverterRun, UnknownSwitchesExitEight) {
  struct Case {
    std::string arg, inBrackets;
  } cases[] = {{"-x", "x"}, {"-", ""}, {"-ix", "x"}, {"/m-", ""}};
  for (const Case& c : cases) {
    Result r = Run("mkboard", {c.arg, "CNAMES"});
    EXPECT_EQ(r.code, 8) << c.arg;
    EXPECT_EQ(r.out, kMkboardHelp) << c.arg;
    EXPECT_EQ(r.err, "\aMKBOARD ERRORLEVEL==8:  Unknown command switch [" +
                         c.inBrackets + "]\n")
        << c.arg;
  }
}

TEST_F(ConverterRun, VariableSwitchesSkipTheDateCheck) {
  Write("CNAMES", Cnames({Block{}}));
  Write("VELTCONF", "old");
  SetTime("CNAMES", 600000000);
  SetTime("VELTCONF", 700000000);
  Result r = Run("mkboard", {"CNAMES"}, {{"MKBOARD", "-m -i"}});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("VELTCONF"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, EqualStampsConvertNothingUnlessIgnored) {
  Write("CNAMES", Cnames({Block{}}));
  Write("VELTCONF", "old");
  SetTime("CNAMES", 700000000);
  SetTime("VELTCONF", 700000000);
  Result r = Run("mkboard", {"cnames", "veltconf"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "MKBOARD: CNAMES is older than VELTCONF\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read("VELTCONF"), "old");

  r = Run("mkboard", {"-i", "cnames", "veltconf"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Read("VELTCONF"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, MissingDestinationIsNotCompared) {
  Write("cnames", Cnames({Block{}}));  // found whatever the case
  SetTime("cnames", 100000);
  Result r = Run("mkboard", {"cnames", "new.tbl"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, " 00000 MAIN         C:\\PCB\\MAIN\\MSGS" +
                       std::string(14, ' ') + " Local  Open \n");
  EXPECT_EQ(Read("NEW.TBL"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, ThirdNameReplacesTheSecond) {
  Write("CNAMES", Cnames({Block{}}));
  Result r = Run("mkboard", {"CNAMES", "FIRST", "SECOND"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(Exists("FIRST"));
  EXPECT_EQ(Read("SECOND").size(), 80u);
}

TEST_F(ConverterRun, UnusableSourcesExitFour) {
  Write("EMPTY", "");
  Write("COMMENTS", ";one\r\n;two\r\n");
  Write("SHORT", std::string(472, '\x03'));
  struct Case {
    std::string program, source;
  } cases[] = {{"mkboard", "MISSING"},
               {"mkboard", "EMPTY"},
               {"mkboard", "COMMENTS"},
               {"mkdoor", "SHORT"},
               {"mkdoor", "EMPTY"}};
  for (const Case& c : cases) {
    Result r = Run(c.program, {c.source});
    std::string name = c.program == "mkboard" ? "MKBOARD" : "MKDOOR";
    EXPECT_EQ(r.code, 4) << c.source;
    EXPECT_EQ(r.err, "\a" + name +
                         " ERRORLEVEL==4:  Error accessing conference file [" +
                         c.source + "]\n")
        << c.source;
    EXPECT_FALSE(Exists("VELTCONF")) << c.source;
  }
}

TEST_F(ConverterRun, UncreatableDestinationExitsFive) {
  Write("CNAMES", Cnames({Block{}}));
  Result r = Run("mkboard", {"CNAMES", "NODIR\\VELTCONF"});
  EXPECT_EQ(r.code, 5);
  EXPECT_EQ(
      r.err,
      "\aMKBOARD ERRORLEVEL==5:  Error accessing file [NODIR\\VELTCONF]\n");
}

// ------------------------------------------------------------ CNAMES

TEST_F(ConverterRun, TwoBlocksMakeTwoRecords) {
  Write("DL1.LST", "x");
  Block one{.name = "GENERAL",
            .news = "1",
            .echo = "0",
            .value = "17",
            .path = "C:\\PCB\\GEN\\MSGS",
            .dlpath = "DL1.LST  \t"};
  Block two{.name = "SUPPORT",
            .news = "0",
            .echo = "1",
            .value = "3",
            .path = "C:\\PCB\\CONFERENCE\\MSGS",
            .dlpath = ""};
  Write("CNAMES", Cnames({one, two}));
  Result r = Run("mkboard", {"CNAMES"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, " 00000 GENERAL      C:\\PCB\\GEN\\MSGS" +
                       std::string(15, ' ') +
                       " Local  NEWS \n"
                       " 00001 SUPPORT      C:\\PCB\\CONFEREN  \\MSGS" +
                       std::string(8, ' ') + " ECHO   Open \n");
  EXPECT_EQ(Read("VELTCONF"),
            Rec("GENERAL", "C:\\PCB\\GEN\\MSGS", 17, 2) +
                Rec("SUPPORT", "C:\\PCB\\CONFEREN  \\MSGS", 3, 1));
}

TEST_F(ConverterRun, CommentsInsideABlockDoNotShiftIt) {
  Block b{.name = "GENERAL", .news = "1", .value = "9"};
  std::string text = b.Lines();
  // A comment after line 1, another after line 8, one before the block.
  size_t afterLine1 = text.find("\r\n") + 2;
  text.insert(afterLine1, ";comment\r\n");
  size_t pos = 0;
  for (int i = 0; i < 9; ++i) pos = text.find("\r\n", pos) + 2;
  text.insert(pos, "; another\n");
  Write("CNAMES", ";header\r\n" + text + Block{.name = "NEXT"}.Lines());
  Result r = Run("mkboard", {"CNAMES"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("VELTCONF"), Rec("GENERAL", "C:\\PCB\\MAIN\\MSGS", 9, 2) +
                                  Rec("NEXT", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, LineFiveAndSixTestOnlyTheFirstCharacter) {
  struct Case {
    std::string line;
    bool set;
  } cases[] = {{"0", false}, {"00", false}, {"0abc", false}, {"1", true},
               {"Y", true},  {"", true},    {" 0", true}};
  std::vector<Block> blocks;
  for (const Case& c : cases)
    blocks.push_back(Block{.news = c.line, .echo = c.line});
  Write("CNAMES", Cnames(blocks));
  Result r = Run("mkboard", {"CNAMES"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::string table = Read("VELTCONF");
  ASSERT_EQ(table.size(), 80 * std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(table[k * 80 + 43], cases[k].set ? 3 : 0)
        << '"' << cases[k].line << '"';
}

TEST_F(ConverterRun, LineNineModulo256) {
  struct Case {
    std::string line;
    int value;
  } cases[] = {{"300", 44}, {"-1", 255}, {"abc", 0}, {"  +12abc", 12}};
  std::vector<Block> blocks;
  for (const Case& c : cases) blocks.push_back(Block{.value = c.line});
  Write("CNAMES", Cnames(blocks));
  ASSERT_EQ(Run("mkboard", {"CNAMES"}).code, 0);
  std::string table = Read("VELTCONF");
  ASSERT_EQ(table.size(), 80 * std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(static_cast<uint8_t>(table[k * 80 + 42]), cases[k].value)
        << cases[k].line;
}

TEST_F(ConverterRun, LongNameKeepsTwelve) {
  Write("CNAMES", Cnames({Block{.name = "ABCDEFGHIJKLMNOPQRST"}}));
  ASSERT_EQ(Run("mkboard", {"CNAMES"}).code, 0);
  EXPECT_EQ(Read("VELTCONF"), Rec("ABCDEFGHIJKL", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, UnterminatedLastLine) {
  std::string upTo32 = Cnames({Block{.name = "ONE"}});
  upTo32.resize(upTo32.size() - 2);  // without the empty line 33

  // As line 33 it is still checked: here it names a missing file.
  Write("CNAMES", upTo32 + "NOSUCH.LST");
  Result r = Run("mkboard", {"CNAMES"});
  EXPECT_EQ(r.code, 6);
  EXPECT_NE(r.err.find("\tDLPATH:[NOSUCH.LST]\n"), std::string::npos) << r.err;
  EXPECT_EQ(Read("VELTCONF"), Rec("ONE", "C:\\PCB\\MAIN\\MSGS", 0, 0));

  // Naming an existing file, the run ends normally. (-i: the table may
  // carry the same second as the source.)
  Write("HERE.LST", "");
  Write("CNAMES", upTo32 + "HERE.LST");
  r = Run("mkboard", {"-i", "CNAMES"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.size(), 64u);  // one progress line
  EXPECT_EQ(Read("VELTCONF"), Rec("ONE", "C:\\PCB\\MAIN\\MSGS", 0, 0));

  // As line 1 of a further block it is ignored.
  Write("CNAMES", Cnames({Block{.name = "ONE"}}) + "TWO");
  r = Run("mkboard", {"-i", "CNAMES"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.size(), 64u);  // one progress line
  EXPECT_EQ(Read("VELTCONF"), Rec("ONE", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, ShortLastBlock) {
  // Ending before line 10 drops the block; ending later keeps it.
  std::string two = Cnames({Block{.name = "ONE"}, Block{.name = "TWO"}});
  std::vector<size_t> lineEnds;  // offset after each line
  for (size_t p = two.find("\r\n"); p != std::string::npos;
       p = two.find("\r\n", p + 2))
    lineEnds.push_back(p + 2);
  Write("CNAMES", two.substr(0, lineEnds[33 + 8]));  // block 2 to line 9
  ASSERT_EQ(Run("mkboard", {"CNAMES"}).code, 0);
  EXPECT_EQ(Read("VELTCONF").size(), 80u);
  Write("CNAMES", two.substr(0, lineEnds[33 + 19]));  // block 2 to line 20
  ASSERT_EQ(Run("mkboard", {"-i", "CNAMES"}).code, 0);
  EXPECT_EQ(Read("VELTCONF").size(), 160u);
}

TEST_F(ConverterRun, MissingDlpathFileExitsSixAfterWritingTheBlock) {
  Write("DL.LST", "x");
  Write("CNAMES",
        Cnames({Block{.name = "ONE", .dlpath = "DL.LST"},
                Block{.name = "TWO", .dlpath = "c:\\pcb\\dlpath.lst "},
                Block{.name = "THREE"}}));
  Result r = Run("mkboard", {"cnames"}, {{"DOSDRIVE_C", dir_.string()}});
  EXPECT_EQ(r.code, 6);
  EXPECT_EQ(r.err,
            "\aMKBOARD ERRORLEVEL==6:  "
            "CNAMES alignment error _or_ DLPATH.LST missing!\n"
            "\tCNAMES:[CNAMES]\n"
            "\tDLPATH:[c:\\pcb\\dlpath.lst]\n");
  EXPECT_EQ(Read("VELTCONF"), Rec("ONE", "C:\\PCB\\MAIN\\MSGS", 0, 0) +
                                  Rec("TWO", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, MisalignedFileIsCaught) {
  // One line too many in the first block shifts the second one.
  Write("DL.LST", "x");
  std::string one = Block{.name = "ONE", .dlpath = "DL.LST"}.Lines();
  one.insert(one.find("\r\n") + 2, "an extra line\r\n");
  Write("CNAMES", one + Block{.name = "TWO", .dlpath = "DL.LST"}.Lines());
  Result r = Run("mkboard", {"CNAMES"});
  EXPECT_EQ(r.code, 6);
  EXPECT_NE(r.err.find("\tDLPATH:[unused line]\n"), std::string::npos) << r.err;
}

// ------------------------------------------------------------ CONFINFO

TEST_F(ConverterRun, ConfinfoRecordsAndTheShortLastOne) {
  std::string two = Confinfo("GENERAL", "C:\\PCB\\GEN\\MSGS", 1, 0, 17) +
                    Confinfo("SUPPORT", "D:\\CONFERENCE\\MSGS", 0, 1, 200);
  ASSERT_EQ(two.size(), 946u);
  Write("CONFINFO", two);
  Result r = Run("mkdoor", {"confinfo"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, " 00000 GENERAL      C:\\PCB\\GEN\\MSGS" +
                       std::string(15, ' ') +
                       " Local  NEWS \n"
                       " 00001 SUPPORT      D:\\CONFEREN  \\MSGS" +
                       std::string(12, ' ') + " ECHO   Open \n");
  std::string expected = Rec("GENERAL", "C:\\PCB\\GEN\\MSGS", 17, 2) +
                         Rec("SUPPORT", "D:\\CONFEREN  \\MSGS", 200, 1);
  EXPECT_EQ(Read("VELTCONF"), expected);

  // 4 more bytes: a third record from "NEW" and zeros (no path).
  Write("CONFINFO", two + std::string("\x03NEW", 4));
  r = Run("mkdoor", {"-i", "CONFINFO"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("VELTCONF"), expected + Rec("NEW", "", 0, 0));
}

TEST_F(ConverterRun, ConfinfoNameLengthsAndLongPath) {
  std::string path35 = "C:\\BBS\\CONF\\ABCDEFGHIJKLMNOPQRSTUVW";
  ASSERT_EQ(path35.size(), 35u);
  Write("CONFINFO", Confinfo("", "C:\\A", 0, 0, 1) +
                        Confinfo("ELEVENCHARS", "C:\\B", 0, 0, 2) +
                        Confinfo("X", path35, 0, 0, 3));
  Result r = Run("mkdoor", {"CONFINFO"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The path is cut to 30, and the rule cuts its last component to 8.
  EXPECT_EQ(Read("VELTCONF"), Rec("", "C:\\A", 1, 0) +
                                  Rec("ELEVENCHARS", "C:\\B", 2, 0) +
                                  Rec("X", "C:\\BBS\\CONF\\ABCDEFGH", 3, 0));
}

TEST_F(ConverterRun, ConfinfoFromTheVariable) {
  Write("DOOR.CNF", Confinfo("MAIN", "C:\\M", 0, 0, 0));
  Result r = Run("mkdoor", {"%confinfo%", "out"}, {{"CONFINFO", "door.cnf"}});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("OUT"), Rec("MAIN", "C:\\M", 0, 0));

  r = Run("mkdoor", {"%confinfo%"});
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.err,
            "\aMKDOOR ERRORLEVEL==4:  Error accessing conference file []\n");
}

}  // namespace
