// The whole exchange, as two sysops run it: the sample board of demo/board
// (board A) and a copy of it with demo/second-board.cfg (board B) are set
// up with mkboard and velt-mkbase; A exports, the test hub passes its reply
// packet on, B imports; B's sysop answers, B exports, A imports. Then a
// second exchange sends nothing, and every base of both boards is whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/fakes/test_util.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/text_lines.h"
#include "tests/blackbox/program_runner.h"

namespace {

namespace fs = std::filesystem;
using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;

const std::string kTagA = " \xFE Velt 1.09U: The Demo Board, Anytown";
const std::string kTagB = " \xFE Velt 1.09U: The Second Board, Othertown";
const char* const kBases[] = {"MAIN", "TECH", "HAM", "NETADMIN", "NETNEWS"};

// What a message in a base is, for comparing: names and subject without
// their blank fill, status, echo flag, origin marker and the text lines.
struct Stored {
  std::string from, to, subject;
  char status, echo, origin;
  std::vector<std::string> text;
};

std::string Unpadded(const std::string& field) {
  return field.substr(0, field.find_last_not_of(' ') + 1);
}

class ExchangeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v zip >/dev/null && command -v unzip "
                          ">/dev/null"),
              0)
        << "zip and unzip are needed: apt-get install zip unzip";
    std::string source = platform::testing::SourceDir() + "/demo/";
    for (const char* board : {"a", "b"}) {
      fs::copy(source + "board", dir / board, fs::copy_options::recursive);
      fs::create_directories(dir / board + "/PCB/QWK");
      fs::create_directories(dir / board + "/PCB/WORK");
    }
    fs::copy_file(source + "second-board.cfg", dir / "b/PCB/DEMOHUB.CFG",
                  fs::copy_options::overwrite_existing);
    for (const char* board : {"a", "b"}) {
      Expect0(On(board, "mkboard", {"C:\\PCB\\CNAMES", "VELTCONF"}));
      Expect0(On(board, "velt-mkbase", {}));
    }
    // A new host starts at the newest messages: the pointer file comes
    // first, then the users write.
    Velt("a", {"TOP", "DEMOHUB"});
    Expect0(On("a", "velt-mkbase", {source + "board-messages.txt"}));
  }

  // `program` run in board's C:\PCB with its drive C:.
  ProgramResult On(const std::string& board, const std::string& program,
                   const std::vector<std::string>& args,
                   std::map<std::string, std::string> env = {}) {
    env["DOSDRIVE_C"] = dir / board;
    return RunProgram(program, args, dir / board + "/PCB", env);
  }
  ProgramResult Velt(const std::string& board,
                     const std::vector<std::string>& args) {
    ProgramResult r = On(board, "velt", args, blackbox::WithFastClock());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return r;
  }
  static void Expect0(const ProgramResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  }

  std::string Packet(const std::string& board, const std::string& ext) {
    return dir / board + "/PCB/QWK/DEMOHUB." + ext;
  }
  // The hub between the two boards; its standard output.
  std::string Hub() {
    ProgramResult r =
        RunProgram("velt-testhub",
                   {Packet("a", "REP") + "=" + Packet("a", "QWK"),
                    Packet("b", "REP") + "=" + Packet("b", "QWK")},
                   dir.path());
    Expect0(r);
    return r.out;
  }

  std::string BasePath(const std::string& board, const std::string& base) {
    return dir / board + "/PCB/" + base + "/MSGS";
  }
  std::vector<Stored> Messages(const std::string& board,
                               const std::string& base) {
    std::vector<Stored> out;
    velt::BaseWalk walk = velt::WalkMessageBase(
        platform::testing::ReadFile(BasePath(board, base)));
    for (const velt::BaseMessage& m : walk.messages) {
      const velt::MessageHeader& h = m.header;
      out.push_back({Unpadded(h.FromField), Unpadded(h.ToField),
                     Unpadded(h.Subject), h.Status, h.EchoFlag, h.OriginMarker,
                     velt::StoredTextLines(m.text)});
    }
    return out;
  }
  // The messages of `base` with `subject`.
  std::vector<Stored> WithSubject(const std::string& board,
                                  const std::string& base,
                                  const std::string& subject) {
    std::vector<Stored> found;
    for (Stored& m : Messages(board, base))
      if (m.subject == subject) found.push_back(std::move(m));
    return found;
  }
  std::string Ptr(const std::string& board) {
    return dir.Read(board + "/PCB/DEMOHUB.PTR");
  }

  // One message of `subject` in `base` of `board`, from `from` to `to`,
  // with these text lines and marks.
  void ExpectOnce(const std::string& board, const std::string& base,
                  const std::string& subject, const std::string& from,
                  const std::string& to, char status, char echo, char origin,
                  const std::vector<std::string>& text) {
    std::vector<Stored> found = WithSubject(board, base, subject);
    ASSERT_EQ(found.size(), 1u) << board << " " << base << " " << subject;
    const Stored& m = found[0];
    EXPECT_EQ(m.from, from) << subject;
    EXPECT_EQ(m.to, to) << subject;
    EXPECT_EQ(m.status, status) << subject;
    EXPECT_EQ(m.echo, echo) << subject;
    EXPECT_EQ(m.origin, origin) << subject;
    EXPECT_EQ(m.text, text) << subject;
  }

  TempDir dir;
};

// The texts of demo/board-messages.txt as board A's users wrote them.
const std::vector<std::string> kModem = {
    "Hello all,",
    "",
    "my old 14.4 modem has given up. Which 33.6k modem works best",
    "with a PCBoard node under a DOS emulator?",
    "",
    "Alice"};
const std::vector<std::string> kDipole = {
    "The new 40 m dipole is up, 12 m above ground. First contacts",
    "this evening were loud and clear.", "", "73, Dave"};
const std::vector<std::string> kLinkTest = {
    "Hi, this is the first exchange of the Demo Board. Please confirm",
    "that it reached you."};
const std::vector<std::string> kNews = {
    "Two new boards have joined the network this month: the Demo Board",
    "in Anytown and the Second Board in Othertown."};
const std::vector<std::string> kReply = {
    "Hello Alice,", "", "the one we use here works fine.", "", "Second Sysop"};

std::vector<std::string> Tagged(std::vector<std::string> text,
                                const std::string& tag) {
  text.push_back("---");
  text.push_back(tag);
  return text;
}

TEST_F(ExchangeCycle, EveryMessageArrivesOnceAndNothingComesBack) {
  // A exports: the public, the echoed, the one to the hub's sysop and the
  // network news; the private one, the one not echoed and Main Board stay.
  Velt("a", {"EXPORT", "DEMOHUB"});
  ASSERT_TRUE(dir.Exists("a/PCB/QWK/DEMOHUB.REP"));
  std::string hub = Hub();
  EXPECT_NE(hub.find("DEMOHUB.REP: 4 messages"), std::string::npos) << hub;
  ASSERT_TRUE(dir.Exists("b/PCB/QWK/DEMOHUB.QWK")) << hub;
  Velt("b", {"IMPORT", "DEMOHUB"});
  // KILLQWK=Y: the packet is gone once it is imported.
  EXPECT_FALSE(dir.Exists("b/PCB/QWK/DEMOHUB.QWK"));

  ExpectOnce("b", "TECH", "Which modem for 33.6k?", "ALICE ANDERSON", "ALL",
             ' ', 'E', '@', Tagged(kModem, kTagA));
  ExpectOnce("b", "HAM", "40 m dipole up at last", "DAVE DAVIS", "ALL", ' ',
             'E', '@', Tagged(kDipole, kTagA));
  ExpectOnce("b", "HAM", "Link test", "DEMO SYSOP", "HUB SYSOP", '*', 'E', '@',
             Tagged(kLinkTest, kTagA));
  ExpectOnce("b", "NETADMIN", "NEWS: two new boards", "NET ADMIN", "ALL", ' ',
             'E', '@', Tagged(kNews, kTagA));
  // The network news copy, made on each side, is never echoed.
  ExpectOnce("b", "NETNEWS", "NEWS: two new boards", "NET ADMIN", "ALL", ' ',
             ' ', '@', Tagged(kNews, kTagA));
  ExpectOnce("a", "NETNEWS", "NEWS: two new boards", "NET ADMIN", "ALL", ' ',
             ' ', '@', Tagged(kNews, kTagA));
  EXPECT_EQ(Messages("b", "TECH").size(), 1u);
  EXPECT_EQ(Messages("b", "HAM").size(), 2u);
  EXPECT_TRUE(Messages("b", "MAIN").empty());

  // B's sysop answers Alice, B exports: only the answer goes.
  dir.Write("reply.txt",
            "Conference: 1\nFrom: SECOND SYSOP\nTo: ALICE ANDERSON\n"
            "Subject: Re: Which modem?\nText:\nHello Alice,\n\n"
            "the one we use here works fine.\n\nSecond Sysop\n.\n");
  Expect0(On("b", "velt-mkbase", {dir / "reply.txt"}));
  Velt("b", {"EXPORT", "DEMOHUB"});
  hub = Hub();
  EXPECT_NE(hub.find("DEMOHUB.REP: 1 message"), std::string::npos) << hub;
  Velt("a", {"IMPORT", "DEMOHUB"});
  ExpectOnce("a", "TECH", "Re: Which modem?", "SECOND SYSOP", "ALICE ANDERSON",
             ' ', 'E', '@', Tagged(kReply, kTagB));
  // A's own messages are as its users wrote them, unmarked.
  ExpectOnce("a", "TECH", "Which modem for 33.6k?", "ALICE ANDERSON", "ALL",
             ' ', 'E', ' ', kModem);
  EXPECT_EQ(Messages("a", "TECH").size(), 3u);

  // A second exchange right after: nothing to send on either side.
  for (const char* board : {"a", "b"}) {
    ProgramResult r = Velt(board, {"EXPORT", "DEMOHUB"});
    EXPECT_NE(r.out.find("No packet to send..."), std::string::npos)
        << board << "\n"
        << r.out;
    EXPECT_FALSE(dir.Exists(std::string(board) + "/PCB/QWK/DEMOHUB.REP"));
  }
  hub = Hub();
  EXPECT_FALSE(dir.Exists("a/PCB/QWK/DEMOHUB.QWK")) << hub;
  EXPECT_FALSE(dir.Exists("b/PCB/QWK/DEMOHUB.QWK")) << hub;

  // Even with the pointers moved back over what was imported, the origin
  // marker keeps it from going out again: A's Tech Talk back to before the
  // answer, B's Ham Radio and Net Admin to their start.
  Velt("a", {"SET", "DEMOHUB", "1", "2"});
  Velt("b", {"SET", "DEMOHUB", "2", "0"});
  Velt("b", {"SET", "DEMOHUB", "3", "0"});
  ProgramResult ra = Velt("a", {"EXPORT", "DEMOHUB"});
  ProgramResult rb = Velt("b", {"EXPORT", "DEMOHUB"});
  EXPECT_NE(ra.out.find("      1 Host skipped"), std::string::npos) << ra.out;
  EXPECT_NE(rb.out.find("      3 Host skipped"), std::string::npos) << rb.out;
  EXPECT_FALSE(dir.Exists("a/PCB/QWK/DEMOHUB.REP"));
  EXPECT_FALSE(dir.Exists("b/PCB/QWK/DEMOHUB.REP"));

  // Each exchanged conference's pointer stands at its newest message (the
  // scans looked at everything, and each import moved past what it stored
  // when all older mail had gone out), with the run's counts added up:
  // name, last message, imported, exported, exported with our tag line.
  auto rec = [](const std::string& name, int last, int imported, int exported) {
    auto field = [](int n) {
      std::string t = " " + std::to_string(n);
      return std::string(7 - t.size(), ' ') + t;
    };
    return name + field(last) + field(imported) + field(exported) +
           field(exported) + " x\r\n";
  };
  const std::string unexchanged = "Main Boa     -2     -1     -1     -1 x\r\n";
  const std::string news = "Net News     -2     -1     -1     -1 x\r\n";
  EXPECT_EQ(Ptr("a"), unexchanged + rec("Tech Tal", 3, 1, 1) +
                          rec("Ham Radi", 3, 0, 2) + rec("Net Admi", 1, 0, 1) +
                          news);
  EXPECT_EQ(Ptr("b"), unexchanged + rec("Tech Tal", 2, 1, 1) +
                          rec("Ham Radi", 2, 2, 0) + rec("Net Admi", 1, 1, 0) +
                          news);

  // Every base of both boards is whole.
  for (const char* board : {"a", "b"})
    for (const char* base : kBases) {
      velt::BaseCheck check =
          velt::testing::CheckBaseFiles(BasePath(board, base));
      EXPECT_TRUE(check.clean()) << board << " " << base << "\n"
                                 << check.Text();
    }
}

// Before the first run: both configurations check clean against their
// tables, and the bases the builder made are whole.
TEST_F(ExchangeCycle, TheSampleBoardsCheckClean) {
  for (const char* board : {"a", "b"}) {
    ProgramResult r = On(board, "velt-cfgcheck", {"DEMOHUB.CFG"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("No problems found."), std::string::npos) << r.out;
    for (const char* base : kBases) {
      r = On(board, "velt-msgbase", {"--check", BasePath(board, base)});
      EXPECT_EQ(r.exitCode, 0) << board << " " << base << "\n" << r.out;
    }
  }
  EXPECT_EQ(Messages("a", "TECH").size(), 2u);
  EXPECT_EQ(Messages("a", "HAM").size(), 3u);
  EXPECT_TRUE(Messages("b", "TECH").empty());
}

}  // namespace
