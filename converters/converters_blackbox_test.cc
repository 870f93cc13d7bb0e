// Runs the built mkboard and mkdoor in a fresh folder with a controlled
// environment and compares the tables they write byte by byte, and their
// standard output and error by exact text. Standard output is a file here,
// so progress comes as plain lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/blackbox/program_runner.h"

namespace {

namespace fs = std::filesystem;

// The -1 cannot be mistaken for the exit status of a program that ended normally, which lies
// between 0 and 255.
struct Result {
  int code = -1;
  std::string out, err;
};

// GoogleTest builds a new fixture for each test, so no test sees another's files. Within one test
// the files stay between runs, which is why later runs often pass -i to get past the date check.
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
    // The first element is the access time and the second the modification time; both get the same
    // whole second, so two files can be given exactly equal stamps.
    struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / name).c_str(), t, 0), 0) << name;
  }

  // Must stay above dir_, whose initializer calls work_.path(); members are initialized in the
  // order of their declaration.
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
  // The name is cut to 12 here, but the path is expected in its final form: callers write out
  // shortened components themselves.
  std::string r = name.substr(0, 12);
  r.resize(12, ' ');
  std::string p = path;
  p.resize(30, ' ');
  r += p;
  r += static_cast<char>(value);
  r += static_cast<char>(flags);
  // The record comes to 12 + 30 + 1 + 1 + 33 + 1 + 2 = 80 bytes. That puts the value at offset 42
  // and the flags at 43, the offsets other tests read directly.
  r += std::string(33, ' ') + "x\r\n";
  return r;
}

// One CONFINFO record of 473 bytes.
std::string Confinfo(const std::string& name, const std::string& path, int news,
                     int echo, int value) {
  std::string r(473, '\0');
  // Name and path are stored with a length byte in front: the name's length at 0 with its text
  // from 1, the path's at 20 with its text from 21. A name may have at most 11 characters here, as
  // the news flag at 12 is written afterwards.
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

// Written out in full instead of calling HelpText, so a change in the program's wording or spacing
// shows up as a difference.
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
  // The variable holds an unknown switch, which would give code 8 if it were read; with no
  // arguments the help comes first.
  Result r = Run("mkboard", {}, {{"MKBOARD", "-x"}});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kMkboardHelp);
  EXPECT_EQ(r.err, "");
  r = Run("mkdoor", {"HELP"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kMkdoorHelp);
}

TEST_F(ConverterRun, HelpAndVersionByTheirLinuxNames) {
  Result r = Run("mkboard", {"--version"}, {{"MKBOARD", "-x"}});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "MKBOARD 1.00c\n");
  EXPECT_EQ(r.err, "");
  r = Run("mkdoor", {"--version"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "MKDOOR 1.00c\n");
  // The file named here does not exist, and "--help" stands behind it, yet the help is answered
  // before a source is opened.
  r = Run("mkdoor", {"CONFINFO", "--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kMkdoorHelp);
  EXPECT_EQ(r.err, "");
}

// No CNAMES is written in this test, so code 8 instead of 4 also shows that the switches are
// judged before the source is opened. "-ix" accepts i and reports the x alone, while "/m-" has
// nothing left after its last separator.
TEST_F(ConverterRun, UnknownSwitchesExitEight) {
  struct Case {
    std::string arg, inBrackets;
  } cases[] = {{"-x", "x"}, {"-", ""}, {"-ix", "x"}, {"/m-", ""}};
  for (const Case& c : cases) {
    Result r = Run("mkboard", {c.arg, "CNAMES"});
    EXPECT_EQ(r.code, 8) << c.arg;
    // The help goes to standard output and the message to standard error, so each can be compared
    // exactly.
    EXPECT_EQ(r.out, kMkboardHelp) << c.arg;
    EXPECT_EQ(r.err, "\aMKBOARD ERRORLEVEL==8:  Unknown command switch [" +
                         c.inBrackets + "]\n")
        << c.arg;
  }
}

// The table is stamped newer than its source, which would normally stop the conversion. The
// variable arrives as one argument, "-m -i", and the blank and second dash inside it are skipped
// as separators.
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
  // Equal stamps count as up to date, so the message says "older" here as well. The run ends with
  // code 0 and leaves the table alone.
  EXPECT_EQ(r.out, "MKBOARD: CNAMES is older than VELTCONF\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read("VELTCONF"), "old");

  r = Run("mkboard", {"-i", "cnames", "veltconf"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Read("VELTCONF"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, MissingDestinationIsNotCompared) {
  Write("cnames", Cnames({Block{}}));  // found whatever the case
  // A stamp from January 1970 would lose against nearly any existing table, so the conversion runs
  // only because there is no destination to compare with.
  SetTime("cnames", 100000);
  Result r = Run("mkboard", {"cnames", "new.tbl"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The 16-character path is padded by 14 blanks to its field of 30. On standard output the line
  // ends right after "Open", without the blank that ProgressText puts there.
  EXPECT_EQ(r.out, " 00000 MAIN         C:\\PCB\\MAIN\\MSGS" +
                       std::string(14, ' ') + " Local  Open\n");
  // The argument was "new.tbl", but a destination that does not exist yet is created under the
  // name in capitals.
  EXPECT_EQ(Read("NEW.TBL"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, ThirdNameReplacesTheSecond) {
  Write("CNAMES", Cnames({Block{}}));
  Result r = Run("mkboard", {"CNAMES", "FIRST", "SECOND"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(Exists("FIRST"));
  // One block gives one record of 80 bytes.
  EXPECT_EQ(Read("SECOND").size(), 80u);
}

TEST_F(ConverterRun, UnusableSourcesExitFour) {
  Write("EMPTY", "");
  // Lines beginning with ";" are comments, so this file has text but no block.
  Write("COMMENTS", ";one\r\n;two\r\n");
  // One byte less than a CONFINFO record of 473. A short record is accepted at the end of a file,
  // but not as its only content.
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
    // An unusable source must be noticed before the destination is created, or an empty table
    // would be left behind.
    EXPECT_FALSE(Exists("VELTCONF")) << c.source;
  }
}

TEST_F(ConverterRun, UncreatableDestinationExitsFive) {
  Write("CNAMES", Cnames({Block{}}));
  // The folder NODIR does not exist, so the table cannot be created in it. The message quotes the
  // name with its backslash, not a Linux path.
  Result r = Run("mkboard", {"CNAMES", "NODIR\\VELTCONF"});
  EXPECT_EQ(r.code, 5);
  EXPECT_EQ(
      r.err,
      "\aMKBOARD ERRORLEVEL==5:  Error accessing file [NODIR\\VELTCONF]\n");
}

TEST_F(ConverterRun, AbsolutePathsAreNamesAndSlashSwitchesStay) {
  Write("bbs/CONFINFO", Confinfo("MAIN", "C:\\M", 0, 0, 0));
  // An absolute path made this way holds more than one "/" and is therefore taken as a name. Names
  // are cut to 79 characters, so the work folder's path has to leave room for the rest.
  std::string dir = (dir_ / "bbs").string() + "/";
  Result r = Run("mkdoor", {dir + "CONFINFO", dir + "VELTCONF"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("bbs/VELTCONF"), Rec("MAIN", "C:\\M", 0, 0));

  // Equal stamps: only switch /i lets the conversion run.
  Write("CNAMES", Cnames({Block{}}));
  Write("VELTCONF", "old");
  SetTime("CNAMES", 700000000);
  SetTime("VELTCONF", 700000000);
  r = Run("mkboard", {"/i", "CNAMES", "VELTCONF"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("VELTCONF"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

TEST_F(ConverterRun, UnsetDriveVariableIsNamedOnce) {
  // No DOSDRIVE_C is passed in the environment, so drive C leads nowhere. The note about the
  // variable comes first, then the usual message for an unreachable source.
  Result r = Run("mkboard", {"C:\\PCB\\CNAMES", "VELTCONF"});
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.err,
            "DOSDRIVE_C is not set: C:\\PCB\\CNAMES cannot be reached\n"
            "\aMKBOARD ERRORLEVEL==4:  "
            "Error accessing conference file [C:\\PCB\\CNAMES]\n");

  // The destination is looked at twice, and named once.
  Write("CNAMES", Cnames({Block{}}));
  r = Run("mkboard", {"CNAMES", "c:\\pcb\\veltconf"});
  EXPECT_EQ(r.code, 5);
  EXPECT_EQ(r.err,
            "DOSDRIVE_C is not set: C:\\PCB\\VELTCONF cannot be reached\n"
            "\aMKBOARD ERRORLEVEL==5:  "
            "Error accessing file [C:\\PCB\\VELTCONF]\n");

  // A DLPATH.LST line on an unmapped drive is missing, as it was.
  Write("CNAMES", Cnames({Block{.dlpath = "D:\\PCB\\DLPATH.LST"}}));
  r = Run("mkboard", {"-i", "CNAMES"});
  EXPECT_EQ(r.code, 6);
  EXPECT_EQ(r.err,
            "DOSDRIVE_D is not set: D:\\PCB\\DLPATH.LST cannot be reached\n"
            "\aMKBOARD ERRORLEVEL==6:  "
            "CNAMES alignment error _or_ DLPATH.LST missing!\n"
            "\tCNAMES:[CNAMES]\n"
            "\tDLPATH:[D:\\PCB\\DLPATH.LST]\n");

  // The value of the variable is treated like a typed name: it appears in capitals in both lines,
  // and its drive letter picks the variable that is named.
  r = Run("mkdoor", {"%CONFINFO%"}, {{"CONFINFO", "e:\\door\\confinfo"}});
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.err,
            "DOSDRIVE_E is not set: E:\\DOOR\\CONFINFO cannot be reached\n"
            "\aMKDOOR ERRORLEVEL==4:  "
            "Error accessing conference file [E:\\DOOR\\CONFINFO]\n");
}

// The lines of a transcript, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // Text behind the last line end is dropped: "a\nb\nc" gives "a" and "b".
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
       at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Padding is counted in code page 437 bytes, before the conversion to UTF-8. The name is 7 bytes
// and gets 5 blanks to fill its 12, so the columns still line up although the accented letters
// take two bytes each in the output.
TEST_F(ConverterRun, TranscriptIsUtf8FromCodePage437) {
  Write("CNAMES", Cnames({Block{.name = "Caf\x82 \x8e\x9b",
                                .echo = "1",
                                .path = "C:\\\x90T\xe9S\\MSGS"},
                          Block{.name = "NEXT"}}));
  Result r = Run("mkboard", {"CNAMES"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          " 00000 Café Ä¢      C:\\ÉTΘS\\MSGS                   ECHO   Open",
          " 00001 NEXT         C:\\PCB\\MAIN\\MSGS               Local  Open",
      }));

  Write("CONFINFO", Confinfo("\x84l\x94", "D:\\\x81", 1, 1, 0) +
                        Confinfo("ZWEI", "D:\\Z", 0, 0, 0));
  // The first run has written VELTCONF; a new destination name keeps the date check out of this
  // one.
  r = Run("mkdoor", {"CONFINFO", "DOOR.TBL"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          " 00000 älö          D:\\ü                           ECHO   NEWS",
          " 00001 ZWEI         D:\\Z                           Local  Open",
      }));
}

TEST_F(ConverterRun, NonRegularFilesAreRefusedWithoutWaiting) {
  // Opening a FIFO normally waits until the other end is opened too. Nobody does that here, so a
  // program that opened it that way before looking at the file type would hang.
  ASSERT_EQ(mkfifo((dir_ / "FIFO").c_str(), 0600), 0);
  Write("CNAMES", Cnames({Block{}}));
  // Differs from the fixture's Run by the last argument it hands to RunProgram.
  auto run = [&](const std::string& program,
                 const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {}) {
    blackbox::ProgramResult p =
        blackbox::RunProgram(program, args, work_.path(), env, 10);
    return Result{p.exitCode, p.out, p.err};
  };
  // The first three rows put the odd file in place of the source and expect code 4, the last two
  // in place of the destination and expect code 5. In the /dev/null row CNAMES has 386 bytes, too
  // few for a CONFINFO record, and still the result is 5: the destination is refused before the
  // source's length matters.
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int code;
    std::string message;
  } cases[] = {
      {"mkboard",
       {"FIFO", "OUT"},
       {},
       4,
       "Error accessing conference file [FIFO]"},
      {"mkdoor",
       {"%CONFINFO%", "OUT"},
       {{"CONFINFO", "fifo"}},
       4,
       "Error accessing conference file [FIFO]"},
      {"mkboard",
       {"\\dev\\zero", "OUT"},
       {},
       4,
       "Error accessing conference file [\\DEV\\ZERO]"},
      {"mkboard",
       {"-i", "CNAMES", "FIFO"},
       {},
       5,
       "Error accessing file [FIFO]"},
      {"mkdoor",
       {"-i", "CNAMES", "/dev/null"},
       {},
       5,
       "Error accessing file [/DEV/NULL]"},
  };
  for (const Case& c : cases) {
    Result r = run(c.program, c.args, c.env);
    std::string name = c.program == "mkboard" ? "MKBOARD" : "MKDOOR";
    EXPECT_EQ(r.code, c.code) << c.args[0];
    EXPECT_EQ(r.err, "\a" + name + " ERRORLEVEL==" + std::to_string(c.code) +
                         ":  " + c.message + "\n")
        << c.args[0];
    EXPECT_FALSE(Exists("OUT")) << c.args[0];
  }

  // A DLPATH.LST line naming a FIFO (or a directory) names no file: the
  // block is written, then the run ends with code 6.
  fs::create_directories(dir_ / "DLDIR");
  // The second round finds the table of the first, so -i is needed to convert again.
  for (const char* line : {"FIFO", "DLDIR"}) {
    Write("CNAMES", Cnames({Block{.dlpath = line}}));
    Result r = run("mkboard", {"-i", "CNAMES"});
    EXPECT_EQ(r.code, 6) << line;
    EXPECT_NE(r.err.find(std::string("\tDLPATH:[") + line + "]\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Read("VELTCONF"), Rec("MAIN", "C:\\PCB\\MAIN\\MSGS", 0, 0));
  }
  // The FIFO was given as source, destination and DLPATH.LST line; it must still be a FIFO and not
  // have been replaced by a regular file.
  struct stat st;
  ASSERT_EQ(stat((dir_ / "FIFO").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ConverterRun, SourceIsNeverOverwritten) {
  std::string cnames = Cnames({Block{}});
  std::string confinfo = Confinfo("MAIN", "C:\\M", 0, 0, 0);
  Write("CNAMES", cnames);
  Write("CONFINFO", confinfo);
  // A hard link has another name but is the same file, so comparing the two names would not be
  // enough to notice it.
  ASSERT_EQ(link((dir_ / "CNAMES").c_str(), (dir_ / "LINKED").c_str()), 0);
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {"mkboard", {"CNAMES", "cnames", "-i"}, "CNAMES"},
      {"mkboard", {"CNAMES", "cnames"}, "CNAMES"},
      {"mkboard", {"-i", "CNAMES", ".\\LINKED"}, ".\\LINKED"},
      {"mkboard", {"-i", "CNAMES", (dir_ / "CNAMES").string()}, ""},
      {"mkdoor", {"-i", "confinfo", "./CONFINFO"}, "./CONFINFO"},
  };
  for (Case& c : cases) {
    // The absolute path is known only at run time, so that row leaves the text empty and the last
    // argument is used.
    if (c.shown.empty()) c.shown = c.args.back();
    std::string name = c.program == "mkboard" ? "MKBOARD" : "MKDOOR";
    // The message shows the destination in capitals, whatever way it was typed.
    std::string upper = c.shown;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
    Result r = Run(c.program, c.args);
    EXPECT_EQ(r.code, 5) << c.args[1];
    EXPECT_EQ(r.err, "\a" + name +
                         " ERRORLEVEL==5:  Source and destination are the "
                         "same file [" +
                         upper + "]\n")
        << c.args[1];
    // One row lacks -i and compares a file with itself, whose stamps are equal. Empty output shows
    // that the same-file check comes before the date check, which would have printed its "is
    // older" line and ended with code 0.
    EXPECT_EQ(r.out, "") << c.args[1];
  }
  EXPECT_EQ(Read("CNAMES"), cnames);
  EXPECT_EQ(Read("CONFINFO"), confinfo);
}

TEST_F(ConverterRun, HostileBytesReachNoTerminal) {
  // Each is put into a conference name and its DLPATH.LST line, which
  // then names no file: the run ends with code 6 quoting the line.
  const std::string cases[] = {
      "\x1b]2;PWNED\x07\x1b[2J",
      "\x07\x08\x7f",
      std::string("\0x", 2),
      "\x9b"
      "2J",
      "\xc2\x9b"
      "2J",
      "a\tb\x0c",
      "\x1b",
      "\x0e\x0f\x1a\x1c",
  };
  // Takes the length of each character from its first byte and checks that the bytes behind it
  // fit. 0x80 to 0xC1 cannot begin a character and give 0, which fails, as does a character cut
  // off by the end of the text.
  auto utf8 = [](const std::string& t) {
    for (size_t i = 0; i < t.size();) {
      auto b = static_cast<uint8_t>(t[i]);
      size_t n = b < 0x80    ? 1
                 : b >= 0xF0 ? 4
                 : b >= 0xE0 ? 3
                 : b >= 0xC2 ? 2
                             : 0;
      if (n == 0 || i + n > t.size()) return false;
      // Continuation bytes have 10 as their two top bits, hence the mask 0xC0 and the value 0x80.
      for (size_t k = 1; k < n; ++k)
        if ((static_cast<uint8_t>(t[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
    return true;
  };
  for (const std::string& bytes : cases) {
    Write("CNAMES",
          Cnames({Block{.name = "N" + bytes, .dlpath = "D" + bytes}}));
    Result r = Run("mkboard", {"-i", "CNAMES"});
    EXPECT_EQ(r.code, 6) << r.err;
    std::string allowed = r.err;
    // The bell, the line ends and the two tabs of the message as it must read.
    ASSERT_EQ(allowed.substr(0, 1), "\a") << r.err;
    allowed.erase(0, 1);
    for (const char* tab : {"\n\tCNAMES:[", "\n\tDLPATH:["}) {
      size_t at = allowed.find(tab);
      ASSERT_NE(at, std::string::npos) << r.err;
      // Removes the tab but keeps the line end before it. A tab that came from the file would
      // still be there and fail the loop below.
      allowed.erase(at + 1, 1);
    }
    for (char ch : allowed)
      EXPECT_FALSE((static_cast<uint8_t>(ch) < 0x20 && ch != '\n') ||
                   ch == 0x7F)
          << "byte " << int(static_cast<uint8_t>(ch)) << " in " << r.err;
    for (char ch : r.out)
      EXPECT_FALSE((static_cast<uint8_t>(ch) < 0x20 && ch != '\n') ||
                   ch == 0x7F)
          << "byte " << int(static_cast<uint8_t>(ch)) << " in " << r.out;
    EXPECT_TRUE(utf8(r.err)) << r.err;
    EXPECT_TRUE(utf8(r.out)) << r.out;
  }
  Write("CNAMES", Cnames({Block{.dlpath = cases[0]}}));
  Result r = Run("mkboard", {"-i", "CNAMES"});
  // A control byte is shown as a caret and the character 0x40 above it: 0x1B becomes ^[ and 0x07
  // becomes ^G.
  EXPECT_EQ(r.err,
            "\aMKBOARD ERRORLEVEL==6:  "
            "CNAMES alignment error _or_ DLPATH.LST missing!\n"
            "\tCNAMES:[CNAMES]\n"
            "\tDLPATH:[^[]2;PWNED^G^[[2J]\n");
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
  // CONFERENCE has ten letters. The rule keeps eight and turns the other two into blanks, so
  // "\\MSGS" stays at its old position and the path keeps its 22 characters.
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
                       " Local  NEWS\n"
                       " 00001 SUPPORT      C:\\PCB\\CONFEREN  \\MSGS" +
                       std::string(8, ' ') + " ECHO   Open\n");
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
  // This comment ends in a bare line feed, so both kinds of line end occur in one file.
  text.insert(pos, "; another\n");
  Write("CNAMES", ";header\r\n" + text + Block{.name = "NEXT"}.Lines());
  Result r = Run("mkboard", {"CNAMES"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("VELTCONF"), Rec("GENERAL", "C:\\PCB\\MAIN\\MSGS", 9, 2) +
                                  Rec("NEXT", "C:\\PCB\\MAIN\\MSGS", 0, 0));
}

// Only a "0" in first place switches a flag off. An empty line therefore counts as on, and so does
// " 0", whose first character is a blank.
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

// The number is read up to the first character that does not fit and stored in one byte: 300 - 256
// = 44, -1 becomes 255, "abc" has no digits and gives 0, and "  +12abc" gives 12.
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
  // The cast matters where char is signed: 255 would otherwise be read back as -1.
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
  // 62 characters and the line feed.
  EXPECT_EQ(r.out.size(), 63u);  // one progress line
  EXPECT_EQ(Read("VELTCONF"), Rec("ONE", "C:\\PCB\\MAIN\\MSGS", 0, 0));

  // As line 1 of a further block it is ignored.
  Write("CNAMES", Cnames({Block{.name = "ONE"}}) + "TWO");
  r = Run("mkboard", {"-i", "CNAMES"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.size(), 63u);  // one progress line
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
  // Drive C is mapped to the work folder, so no note about an unset variable appears. The file
  // itself is missing there, and that alone causes code 6.
  Result r = Run("mkboard", {"cnames"}, {{"DOSDRIVE_C", dir_.string()}});
  EXPECT_EQ(r.code, 6);
  // Unlike the source name, the quoted line keeps the case it has in the file; only the blank at
  // its end is gone.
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
  // Two records of 473 bytes.
  ASSERT_EQ(two.size(), 946u);
  Write("CONFINFO", two);
  Result r = Run("mkdoor", {"confinfo"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, " 00000 GENERAL      C:\\PCB\\GEN\\MSGS" +
                       std::string(15, ' ') +
                       " Local  NEWS\n"
                       " 00001 SUPPORT      D:\\CONFEREN  \\MSGS" +
                       std::string(12, ' ') + " ECHO   Open\n");
  // The value 200 lies above 127 and has to come through as the same byte.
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
  // Twelve characters up to the last backslash and 23 letters. The cut to 30 leaves the letters A
  // to R, and the limit of eight for a component leaves A to H.
  std::string path35 = "C:\\BBS\\CONF\\ABCDEFGHIJKLMNOPQRSTUVW";
  ASSERT_EQ(path35.size(), 35u);
  // The names cover both ends of the range: length 0, which gives twelve blanks in the table, and
  // 11, which fills the record up to the news flag.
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
  // The name between the percent signs is found in lower case, and so is the file: "door.cnf"
  // opens DOOR.CNF.
  Result r = Run("mkdoor", {"%confinfo%", "out"}, {{"CONFINFO", "door.cnf"}});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("OUT"), Rec("MAIN", "C:\\M", 0, 0));

  // Without the variable the source name is empty, and the run ends as for a missing file with
  // nothing between the brackets.
  r = Run("mkdoor", {"%confinfo%"});
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.err,
            "\aMKDOOR ERRORLEVEL==4:  Error accessing conference file []\n");
}

}  // namespace
