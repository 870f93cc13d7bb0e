// The shipped PKZIP and PKUNZIP on their own, run through /bin/sh the way
// velt runs them: with the tools directory on PATH, every path quoted for
// the shell, the output sent to COMPRESS.LOG. Real archives are made with
// zip; hostile and damaged ones are built byte by byte below.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/fakes/test_util.h"
#include "platform/real_commands.h"

namespace {

namespace fs = std::filesystem;
using platform::ShellQuote;
using platform::testing::ReadFile;
using platform::testing::TempDir;
using platform::testing::WriteFile;

// A folder name that breaks any script that splits, globs or evals it.
const std::string kAwkward = "work dir; $(touch HACKED) `x` 'q' * [1]";

class Archivers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v zip >/dev/null && command -v unzip "
                          ">/dev/null"),
              0)
        << "zip and unzip are needed: apt-get install zip unzip";
    std::string tools = platform::testing::SourceDir() + "/tools";
    std::string path =
        std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (path + ":" + tools).c_str(), 1);
    work_ = tmp_ / kAwkward;
    fs::create_directories(work_);
  }

  // Runs `command` in `dir` (the temporary folder when empty), its output
  // in COMPRESS.LOG there; the exit status.
  int Run(const std::string& command, std::string dir = "") {
    if (dir.empty()) dir = tmp_.path();
    std::string line = "cd " + ShellQuote(dir) + " && " + command + " >" +
                       ShellQuote(tmp_ / "COMPRESS.LOG");
    int status = std::system(line.c_str());
    log_ = ReadFile(tmp_ / "COMPRESS.LOG");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The line of COMPRESS.LOG that begins with `start`, or "".
  std::string LogLine(const std::string& start) const {
    size_t at = log_.find(start);
    while (at != std::string::npos && at > 0 && log_[at - 1] != '\n')
      at = log_.find(start, at + 1);
    if (at == std::string::npos) return "";
    return log_.substr(at, log_.find('\n', at) - at);
  }
  std::string W(const std::string& name) const { return work_ + "/" + name; }
  std::string Q(const std::string& path) const { return ShellQuote(path); }
  // The names in a folder, to see that nothing else was written.
  static std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      names.insert(e.path().filename().string());
    return names;
  }

  TempDir tmp_;
  std::string work_;
  std::string log_;
};

// --- a zip file written by hand: stored members, chosen names and modes ---

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

struct Member {
  std::string name;
  std::string data;
  uint32_t unixMode = 0;   // 0: made on DOS, no Unix type or mode
  bool encrypted = false;  // the flag only: enough for a listing to show it
  bool badCrc = false;     // the stored CRC does not match the data
};

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Local header, data, central directory entry per member, then the end
// record; DOS date 2024-01-02 03:04:06.
std::string ZipBytes(const std::vector<Member>& members) {
  std::string out, central;
  for (const Member& m : members) {
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint32_t crc = Crc32(m.data) ^ (m.badCrc ? 1u : 0u);
    uint32_t flags = m.encrypted ? 1 : 0;
    auto common = [&](std::string& s) {
      Put16(s, 20);  // version needed
      Put16(s, flags);
      Put16(s, 0);  // stored
      Put16(s, (3 << 11) | (4 << 5) | 3);
      Put16(s, ((2024 - 1980) << 9) | (1 << 5) | 2);
      Put32(s, crc);
      Put32(s, static_cast<uint32_t>(m.data.size()));
      Put32(s, static_cast<uint32_t>(m.data.size()));
      Put16(s, static_cast<uint32_t>(m.name.size()));
      Put16(s, 0);  // extra field
    };
    Put32(out, 0x04034b50);
    common(out);
    out += m.name + m.data;
    Put32(central, 0x02014b50);
    Put16(central, m.unixMode ? (3 << 8) | 20 : 20);  // made by Unix or DOS
    common(central);
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, m.unixMode << 16);
    Put32(central, offset);
    central += m.name;
  }
  uint32_t centralAt = static_cast<uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put32(out, 0);
  Put16(out, static_cast<uint32_t>(members.size()));
  Put16(out, static_cast<uint32_t>(members.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

// --- the three command lines velt runs ---

TEST_F(Archivers, PackThenExtractTheReplyPacket) {
  fs::create_directories(tmp_ / "REP");
  std::string rep = tmp_ / "REP/MYHUB.REP";
  std::string msg(384, 'M');
  WriteFile(W("MYHUB.MSG"), msg);
  WriteFile(W("REP.LOG"), "log\r\n");

  // PKZIP -M C:\REP\MYHUB.REP C:\WORK\MYHUB.MSG C:\WORK\REP.LOG
  EXPECT_EQ(Run("PKZIP -M " + Q(rep) + " " + Q(W("MYHUB.MSG")) + " " +
                Q(W("REP.LOG"))),
            0)
      << log_;
  EXPECT_TRUE(fs::exists(rep));
  EXPECT_EQ(Names(work_), std::set<std::string>{}) << "moved into the packet";
  EXPECT_FALSE(fs::exists(tmp_ / "HACKED"));
  EXPECT_NE(log_.find("MYHUB.MSG"), std::string::npos) << log_;

  // PKUNZIP -O C:\REP\MYHUB.REP MYHUB.MSG REP.LOG C:\WORK\ , names asked
  // for in another case.
  std::string packet = ReadFile(rep);
  EXPECT_EQ(
      Run("PKUNZIP -O " + Q(rep) + " myhub.msg Rep.Log " + Q(work_ + "/")), 0)
      << log_;
  EXPECT_EQ(ReadFile(W("MYHUB.MSG")), msg);
  EXPECT_EQ(ReadFile(W("REP.LOG")), "log\r\n");
  EXPECT_EQ(ReadFile(rep), packet) << "extraction only reads the packet";

  // Appending: the grown work file replaces its member, REP.LOG stays.
  WriteFile(W("MYHUB.MSG"), msg + msg);
  EXPECT_EQ(Run("PKZIP -M " + Q(rep) + " " + Q(W("MYHUB.MSG"))), 0) << log_;
  fs::remove(W("REP.LOG"));
  Run("PKUNZIP -O " + Q(rep) + " " + Q(work_));
  EXPECT_EQ(ReadFile(W("MYHUB.MSG")), msg + msg);
  EXPECT_EQ(ReadFile(W("REP.LOG")), "log\r\n");
}

TEST_F(Archivers, UnpackTheMailPacketMadeWithZip) {
  // A packet as a hub's software makes it: lower-case names, no NETFLAGS.
  fs::create_directories(tmp_ / "made");
  WriteFile(tmp_ / "made/messages.dat", std::string(256, 'Q'));
  WriteFile(tmp_ / "made/control.dat", "control\r\n");
  std::string qwk = tmp_ / "QWK/MYHUB.QWK";
  fs::create_directories(tmp_ / "QWK");
  ASSERT_EQ(std::system(("cd " + Q(tmp_ / "made") + " && zip -q " + Q(qwk) +
                         " messages.dat control.dat")
                            .c_str()),
            0);
  std::string packet = ReadFile(qwk);
  // An old MESSAGES.DAT is the same file to DOS: it is replaced in place.
  WriteFile(W("MESSAGES.DAT"), "old");

  int status = Run("PKUNZIP -O " + Q(qwk) +
                   " MESSAGES.DAT CONTROL.DAT NETFLAGS.DAT " + Q(work_ + "/"));
  EXPECT_NE(status, 0) << "NETFLAGS.DAT is missing";
  EXPECT_NE(log_.find("NETFLAGS.DAT not found"), std::string::npos) << log_;
  EXPECT_EQ(Names(work_),
            (std::set<std::string>{"MESSAGES.DAT", "control.dat"}));
  EXPECT_EQ(ReadFile(W("MESSAGES.DAT")), std::string(256, 'Q'));
  EXPECT_EQ(ReadFile(W("control.dat")), "control\r\n");
  EXPECT_EQ(ReadFile(qwk), packet);
  EXPECT_FALSE(fs::exists(tmp_ / "HACKED"));

  // Without -O an existing file is kept.
  WriteFile(W("MESSAGES.DAT"), "kept");
  Run("PKUNZIP " + Q(qwk) + " MESSAGES.DAT " + Q(work_ + "/"));
  EXPECT_EQ(ReadFile(W("MESSAGES.DAT")), "kept");
}

TEST_F(Archivers, NoPacketNameTouchesNothing) {
  // velt's unpack line when MESSAGES.DAT already lies in the work folder.
  // Quoted as empty, or left out so that MESSAGES.DAT is the archive.
  WriteFile(W("MESSAGES.DAT"), "waiting");
  EXPECT_NE(Run("PKUNZIP -O '' MESSAGES.DAT CONTROL.DAT NETFLAGS.DAT " +
                    Q(work_ + "/"),
                work_),
            0);
  EXPECT_NE(
      Run("PKUNZIP -O MESSAGES.DAT CONTROL.DAT NETFLAGS.DAT " + Q(work_ + "/"),
          work_),
      0);
  EXPECT_EQ(Names(work_), std::set<std::string>{"MESSAGES.DAT"});
  EXPECT_EQ(ReadFile(W("MESSAGES.DAT")), "waiting");
}

// --- what must never happen ---

TEST_F(Archivers, HostileMembersAreRefused) {
  const std::string outside = tmp_ / "outside";
  fs::create_directories(outside);
  WriteFile(outside + "/passwd", "secret");
  const std::vector<Member> hostile = {
      {"../escaped", "x"},
      {"../../escaped", "x"},
      {"sub/../../escaped", "x"},
      {outside + "/absolute", "x"},
      {"/etc/x", "x"},
      {"C:escaped", "x"},
      {"..\\escaped", "x"},
      {"LINK.DAT", outside + "/passwd", S_IFLNK | 0777},
      {"evil", "../outside", S_IFLNK | 0777},
      {"FIFO.DAT", "", S_IFIFO | 0644},
      {"DEV.DAT", "", S_IFCHR | 0644},
      {"CON", "x"},
      {"nul.txt", "x"},
      {"Com1.Dat", "x"},
      {"LOCKED.DAT", "x", 0, true},
  };
  std::vector<Member> members = hostile;
  members.push_back({"MESSAGES.DAT", "good", S_IFREG | 0644});
  members.push_back({"evil/file", "through the link?"});
  members.push_back({"CONTROL.DAT", "control"});
  std::string zip = tmp_ / "HOSTILE.QWK";
  WriteFile(zip, ZipBytes(members));
  // A link already in the target is replaced, never written through.
  fs::create_symlink(outside + "/passwd", W("CONTROL.DAT"));
  const auto before = Names(tmp_.path());
  const bool etcHadX = fs::exists("/etc/x");

  EXPECT_NE(Run("PKUNZIP -O " + Q(zip) + " " + Q(work_)), 0);
  for (const Member& m : hostile)
    EXPECT_NE(LogLine("PKUNZIP: " + m.name + " ").find("refused"),
              std::string::npos)
        << m.name << " not refused:\n"
        << log_;
  EXPECT_EQ(Names(work_),
            (std::set<std::string>{"MESSAGES.DAT", "file", "CONTROL.DAT"}))
      << log_;
  EXPECT_EQ(ReadFile(W("MESSAGES.DAT")), "good");
  EXPECT_FALSE(fs::is_symlink(W("CONTROL.DAT")));
  EXPECT_EQ(ReadFile(W("CONTROL.DAT")), "control");
  EXPECT_EQ(Names(outside), std::set<std::string>{"passwd"});
  EXPECT_EQ(ReadFile(outside + "/passwd"), "secret");
  auto after = Names(tmp_.path());
  after.erase("COMPRESS.LOG");
  EXPECT_EQ(after, before);
  EXPECT_EQ(fs::exists("/etc/x"), etcHadX);

  // Asked for by name, with the case changed, they are refused the same.
  fs::remove(W("MESSAGES.DAT"));
  EXPECT_NE(Run("PKUNZIP -O " + Q(zip) + " ../ESCAPED link.dat con " +
                Q(work_ + "/")),
            0);
  EXPECT_EQ(log_.find("Extracting"), std::string::npos) << log_;
  EXPECT_EQ(Names(outside), std::set<std::string>{"passwd"});
  EXPECT_FALSE(fs::exists(tmp_ / "escaped"));
}

TEST_F(Archivers, DamagedMemberLeavesTheOldFile) {
  std::string zip = tmp_ / "MYHUB.QWK";
  WriteFile(zip, ZipBytes({{"MESSAGES.DAT", "new messages", 0, false, true},
                           {"CONTROL.DAT", "control"}}));
  WriteFile(W("MESSAGES.DAT"), "old");
  EXPECT_NE(Run("PKUNZIP -O " + Q(zip) + " MESSAGES.DAT CONTROL.DAT " +
                Q(work_ + "/")),
            0);
  EXPECT_NE(log_.find("MESSAGES.DAT is damaged"), std::string::npos) << log_;
  EXPECT_EQ(ReadFile(W("MESSAGES.DAT")), "old");
  EXPECT_EQ(ReadFile(W("CONTROL.DAT")), "control");
  EXPECT_EQ(Names(work_),
            (std::set<std::string>{"MESSAGES.DAT", "CONTROL.DAT"}))
      << "no temporary file is left";

  // Not a zip file at all: nothing is written.
  WriteFile(zip, "not a zip file");
  fs::remove(W("CONTROL.DAT"));
  EXPECT_EQ(Run("PKUNZIP -O " + Q(zip) + " " + Q(work_ + "/")), 9);
  EXPECT_EQ(Names(work_), std::set<std::string>{"MESSAGES.DAT"});
}

TEST_F(Archivers, FailedPackLeavesPacketAndFiles) {
  std::string rep = tmp_ / "MYHUB.REP";
  WriteFile(W("MYHUB.MSG"), "messages");

  // A damaged old packet: zip cannot update it, so nothing moves.
  WriteFile(rep, "damaged packet");
  EXPECT_NE(Run("PKZIP -M " + Q(rep) + " " + Q(W("MYHUB.MSG"))), 0);
  EXPECT_EQ(ReadFile(rep), "damaged packet");
  EXPECT_EQ(ReadFile(W("MYHUB.MSG")), "messages");

  // Nothing to pack: no packet is made.
  fs::remove(rep);
  EXPECT_EQ(Run("PKZIP -M " + Q(rep) + " " + Q(W("NONE.MSG"))), 12);
  EXPECT_FALSE(fs::exists(rep));

  // A link is not followed into the packet, the file beside it is packed.
  WriteFile(tmp_ / "secret", "secret");
  fs::create_symlink(tmp_ / "secret", W("REP.LOG"));
  EXPECT_EQ(Run("PKZIP -M " + Q(rep) + " " + Q(W("MYHUB.MSG")) + " " +
                Q(W("REP.LOG"))),
            1);
  EXPECT_NE(log_.find("is a link"), std::string::npos) << log_;
  EXPECT_EQ(Names(work_), std::set<std::string>{"REP.LOG"});
  EXPECT_EQ(ReadFile(tmp_ / "secret"), "secret");
  Run("PKUNZIP -O " + Q(rep) + " " + Q(tmp_ / "out/"));
  EXPECT_EQ(Names(tmp_.path()).count("out"), 0u) << "no folder is made";
  fs::create_directories(tmp_ / "out");
  Run("PKUNZIP -O " + Q(rep) + " " + Q(tmp_ / "out/"));
  EXPECT_EQ(Names(tmp_ / "out"), std::set<std::string>{"MYHUB.MSG"});
}

TEST_F(Archivers, PackedNamesMatchWithoutRegardToCase) {
  std::string rep = tmp_ / "myhub.rep";
  WriteFile(W("myhub.msg"), "first");
  ASSERT_EQ(Run("PKZIP -M " + Q(rep) + " " + Q(W("myhub.msg"))), 0) << log_;
  // The same packet and member under other cases: one member, replaced.
  WriteFile(W("MYHUB.MSG"), "second");
  ASSERT_EQ(Run("PKZIP -M " + Q(tmp_ / "MYHUB.REP") + " " + Q(W("Myhub.Msg"))),
            0)
      << log_;
  EXPECT_FALSE(fs::exists(tmp_ / "MYHUB.REP")) << "the packet kept its name";
  EXPECT_EQ(Names(work_), std::set<std::string>{});
  Run("PKUNZIP -O " + Q(rep) + " " + Q(work_));
  EXPECT_EQ(Names(work_), std::set<std::string>{"MYHUB.MSG"});
  EXPECT_EQ(ReadFile(W("MYHUB.MSG")), "second");
}

}  // namespace
