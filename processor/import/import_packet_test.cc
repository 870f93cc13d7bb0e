// ImportPacket in-process on a small board, with keys and other nodes
// played by the test: when the predicted numbers are read, what the
// pointer follows, ESC, the lines on the screen and in the logs, and
// damaged packets.
#include "processor/import/import_packet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/fields.h"
#include "common/numbers.h"
#include "platform/fakes/test_util.h"
#include "processor/core/shared_file.h"
#include "processor/import/import_journal.h"
#include "processor/import/testing/import_board.h"
#include "processor/import/testing/packet_builder.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/host_state.h"
#include "processor/pointers/lifetime_counter.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/routing/configuration.h"
#include "processor/session/session.h"
#include "processor/stores/base_check.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::BoardConf;
using testing::BuildPacket;
using testing::kHostTag;
using testing::kImportBoard;
using testing::kRecordSize;
using testing::PacketMessageParts;
using testing::PtrRecord;

// Keys read by the import, with what the test does at each read (the
// reads are MessageTick's, one after every message stored).
class PlayedKeys : public platform::Keyboard {
 public:
  int ReadKey() override {
    ++reads;
    int key = platform::kNoKey;
    if (onRead) key = onRead(reads);
    return key;
  }
  void Discard() override {}

  int reads = 0;
  std::function<int(int)> onRead;
};

class ImportBench {
 public:
  ImportBench()
      : host_{t.files(), t.clock, keys, t.screen, t.commands, t.env, t.streams},
        core(host_),
        files(core),
        writer(core),
        session(core, files, config, writer) {
    core.screenRows = t.ScreenRows();
    testing::WriteBoard(t, kImportBoard);
    t.WriteFile("WORK/.keep", "");
    WritePointers();

    // The settings as the configuration reader leaves them.
    Settings& s = config.settings;
    s.localSysop = "THE SYSOP";
    s.hostSysop = "HUB SYSOP";
    s.localTags[0] = " \xFE Velt 1.09U: My Board";
    s.hostTags[0] = kHostTag;
    for (size_t i = 1; i < s.localTags.size(); ++i) {
      s.localTags[i] = s.localTags[0];
      s.hostTags[i] = s.hostTags[0];
    }
    s.netUserFile = "NONE";
    s.workDir = "WORK\\";
    ConferenceMaps& m = config.maps;
    m.confMap = {1, -1, 7, -1, -1, -1};
    m.confTagIdx.assign(6, 0);
    m.confFlags.assign(6, 0);
    m.hostMap.assign(8, -1);
    m.hostMap[1] = 0;
    m.hostMap[7] = 2;
    m.maxLocal = 2;
    m.maxHost = 7;

    session.cmdWord = "IMPORT";
    session.hostId = "MYHUB";
    session.logs.settings.hostId = "MYHUB";
    session.logs.settings.cmdWord = "IMPORT";
    session.logs.settings.dayName = "MON";
    session.logs.settings.workDir = "WORK\\";

    HostRequest r;
    r.cmdWord = "IMPORT";
    r.hostId = "MYHUB";
    r.cfgFile = ".\\MYHUB.CFG";
    r.confTableName = "VELTCONF";
    r.confCount = static_cast<int16_t>(kImportBoard.size());
    EXPECT_EQ(OpenHostState(core, files, config.settings, config.maps, r),
              AfterHostState::kGoOn);
    request.messagesFile = "WORK\\MESSAGES.DAT";
    request.controlFile = "WORK\\CONTROL.DAT";
    request.netFlagsFile = "WORK\\NETFLAGS.DAT";
    request.packetName = "C:\\QWK\\MYHUB.QWK";
  }

  // Every pointer at the top of its base.
  void WritePointers() {
    std::string ptr;
    for (const BoardConf& c : kImportBoard)
      ptr += PtrRecord(c.name.substr(0, 8), common::NumberText(c.highest), "0",
                       "0", "0");
    t.WriteFile("MYHUB.PTR", ptr);
  }
  // The board's bases and pointers as they were at the start (the files
  // the run holds open stay open).
  void ResetBoard() {
    for (int conf : {0, 2})
      testing::WriteBase(t, BaseName(conf), kImportBoard[conf].highest,
                         kImportBoard[conf].lowest, 1000);
    WritePointers();
  }

  ImportOutcome Import(const std::string& packet) {
    t.WriteFile("WORK/MESSAGES.DAT", packet);
    return ImportPacket(session, request, skipto);
  }

  std::string Base(int conf) { return t.ReadFile(BaseName(conf)); }
  static std::string BaseName(int conf) {
    return "MSGS/C" + std::to_string(conf);
  }
  std::string Pointer(int conf) {
    return t.ReadFile("MYHUB.PTR").substr(static_cast<size_t>(conf) * 40, 40);
  }
  // The number of the stored message whose header is at `record`.
  std::string NumberAt(int conf, int record) {
    return Base(conf).substr(static_cast<size_t>(record - 1) * kRecordSize + 1,
                             4);
  }
  // Every piece of text the screen was given.
  std::string Screen() const { return t.screen.History(); }

  testing::TestHost t;
  PlayedKeys keys;

 private:
  platform::Host host_;

 public:
  Core core;
  HostFiles files;
  Configuration config;
  MessageBaseWriter writer;
  Session session;
  ImportRequest request;
  int16_t skipto = -1;
};

PacketMessageParts Msg(int conference, std::string subject = "Hello") {
  PacketMessageParts m;
  m.conference = conference;
  m.subject = std::move(subject);
  return m;
}

TEST(ImportPacket, SlowModeRereadsTheBaseBeforeEveryMessage) {
  // Another node appends to Echo Talk while the first message is ticked.
  for (int16_t mode : {kFastMode, kSlowMode}) {
    ImportBench b;
    b.config.settings.speedMode = mode;
    MessageBaseWriter otherNode(b.core);
    std::vector<std::string> otherBlocks = {std::string(128, ' ')};
    b.keys.onRead = [&](int read) {
      if (read == 1) {
        MessageToStore m = NetworkMessage("MSGS\\C2", "LOCAL USER", "ALL",
                                          "Local", otherBlocks);
        m.originMarker = " ";
        EXPECT_EQ(otherNode.Append(m), 42);
        otherNode.Close();
      }
      return platform::kNoKey;
    };
    ImportOutcome out = b.Import(BuildPacket({Msg(7, "One"), Msg(7, "Two")}));
    EXPECT_FALSE(out.keepPacket);
    std::string name = mode == kFastMode ? "FAST" : "SLOW";
    // The second message is number 43 either way; SLOW knew it before.
    EXPECT_EQ(b.NumberAt(2, 4 + 2), testing::Mbf(43)) << name;
    bool predicted43 = b.Screen().find("    43  12-25") != std::string::npos;
    EXPECT_EQ(predicted43, mode == kSlowMode) << name << "\n" << b.Screen();
    // The pointer moved onto 41, not past the other node's 42: that one is
    // still to be exported.
    EXPECT_EQ(b.Pointer(2), PtrRecord("Echo Tal", "41", "2", "0", "0")) << name;
  }
}

TEST(ImportPacket, KeysAreReadOnlyBetweenWholeMessages) {
  // At every key read every base is whole, and none is locked although
  // each append takes its lock (SLOW).
  ImportBench b;
  b.config.settings.speedMode = kSlowMode;
  std::vector<std::string> findings;
  b.keys.onRead = [&](int read) {
    for (int conf : {0, 2}) {
      BaseCheck check =
          testing::CheckBaseFiles(b.t.dir() + ImportBench::BaseName(conf));
      if (!check.clean())
        findings.push_back(std::to_string(read) + ": " + check.Text());
    }
    return platform::kNoKey;
  };
  std::vector<PacketMessageParts> messages;
  for (int i = 0; i < 6; ++i) messages.push_back(Msg(i % 3 == 2 ? 1 : 7));
  b.Import(BuildPacket(messages));
  EXPECT_EQ(b.keys.reads, 6);
  EXPECT_TRUE(findings.empty()) << findings.front();
}

TEST(ImportPacket, EscStopsAfterTheMessageAndCommitsItsConference) {
  ImportBench b;
  b.keys.onRead = [](int read) {
    return read == 2 ? platform::kEscKey : platform::kNoKey;
  };
  ImportOutcome out =
      b.Import(BuildPacket({Msg(1), Msg(7), Msg(7), Msg(7), Msg(1)}));
  EXPECT_TRUE(out.stopped);
  EXPECT_TRUE(out.keepPacket);
  EXPECT_EQ(b.Base(0).size(), 3 * kRecordSize);
  EXPECT_EQ(b.Base(2).size(), 3 * kRecordSize);
  EXPECT_EQ(b.Pointer(0), PtrRecord("Main Boa", "11", "1", "0", "0"));
  EXPECT_EQ(b.Pointer(2), PtrRecord("Echo Tal", "41", "1", "0", "0"));
  EXPECT_NE(b.Screen().find("Echo Tal      1 MESSAGES"), std::string::npos);
}

TEST(ImportPacket, TheMessageLineOnTheScreenAndInTheLogs) {
  ImportBench b;
  b.config.settings.verboseCallerLog = 1;
  OpenCallerLog(b.core, b.files, "CALLER", 0);
  std::unique_ptr<SharedFile> superLog =
      SharedFile::Open(b.core, "ALL.LOG", platform::Access::kReadWrite, true);
  SharedOpenLog allMessages(superLog);
  b.session.logs.allMessageLog = &allMessages;
  std::vector<platform::FakeScreen::Put> atTick;
  b.keys.onRead = [&](int) {
    atTick = b.t.screen.puts();
    return platform::kNoKey;
  };
  PacketMessageParts m = Msg(7, "A subject longer than seventeen");
  m.to = "SOMEBODY WITH A LONG NAME";
  b.Import(BuildPacket({m}));

  const std::string rest =
      "    41  12-25  SOMEBODY WITH A  JOE USER         A subject longer ";
  // On the window's bottom row: the name in light grey, the rest in cyan,
  // both on blue.
  int row = b.core.screenRows - 1;
  bool name = false, cyan = false;
  for (const auto& p : atTick) {
    if (p.row == row && p.col == 2 && p.text == "Echo Talk" && p.attr == 0x17)
      name = true;
    if (p.row == row && p.col == 11 && p.text == rest && p.attr == 0x13)
      cyan = true;
  }
  EXPECT_TRUE(name) << b.Screen();
  EXPECT_TRUE(cyan) << b.Screen();
  EXPECT_NE(b.t.ReadFile("ALL.LOG").find("Echo Talk " + rest + "\r\n"),
            std::string::npos)
      << b.t.ReadFile("ALL.LOG");
  std::string callers = b.t.ReadFile("CALLER");
  EXPECT_NE(callers.find(
                common::PadRight("      Message Left: Echo Talk    # 41", 62) +
                "\r\n"),
            std::string::npos)
      << callers;
  EXPECT_NE(
      callers.find(common::PadRight("      Echo Talk   : 1 messages", 62)),
      std::string::npos)
      << callers;
}

TEST(ImportPacket, AFullBaseTakesNeitherNumberNorPointer) {
  ImportBench b;
  // Echo Talk's index holds 40 entries, all used by 1 to 40.
  b.t.WriteFile("MSGS/C2.ndx", std::string(40 * 4, '\0'));
  b.Import(BuildPacket({Msg(7), Msg(7)}));
  EXPECT_EQ(b.Base(2).size(), kRecordSize);
  EXPECT_EQ(b.Pointer(2), PtrRecord("Echo Tal", "40", "2", "0", "0"));
  EXPECT_NE(b.t.ReadFile("ERROR.LOG").find("MessageBase MAX: MSGS\\C2"),
            std::string::npos);
}

TEST(ImportPacket, MissingMessagesDat) {
  ImportBench b;
  ImportOutcome out = ImportPacket(b.session, b.request, b.skipto);
  EXPECT_TRUE(out.keepPacket);
  EXPECT_NE(b.t.ReadFile("ERROR.LOG")
                .find("Missing MESSAGES.DAT in C:\\QWK\\MYHUB.QWK"),
            std::string::npos);
  EXPECT_NE(b.Screen().find("Missing MESSAGES.DAT in C:\\QWK\\MYHUB.QWK"),
            std::string::npos);
}

std::string RealPacket(const std::string& name) {
  return platform::testing::ReadFile(platform::testing::SourceDir() +
                                     "/processor/stores/testdata/qwk_packets/" +
                                     name);
}

TEST(ImportPacket, RealPackets) {
  struct Case {
    const char* file;
    size_t stored;  // messages stored in Main Board (host conference 1)
  };
  for (Case c :
       {Case{"vision3_messages.dat", 2}, Case{"multicnf_messages.dat", 2}}) {
    ImportBench b;
    // "Produced by" alone is known with a NETFLAGS.DAT.
    b.t.WriteFile("WORK/NETFLAGS.DAT", std::string(8, '\0'));
    ImportOutcome out = b.Import(RealPacket(c.file));
    EXPECT_FALSE(out.keepPacket) << c.file;
    BaseWalk walk = WalkMessageBase(b.Base(0));
    EXPECT_EQ(walk.messages.size(), c.stored) << c.file;
    EXPECT_TRUE(testing::CheckBaseFiles(b.t.dir() + "MSGS/C0").clean());
    for (const BaseMessage& m : walk.messages)
      EXPECT_EQ(m.header.OriginMarker, '@') << c.file;
  }
}

TEST(ImportPacket, DamagedPacketsLeaveTheBasesWhole) {
  // A packet of our own and the real ones, cut at many lengths and with
  // bytes changed; whatever is stored, the bases stay whole and the
  // pointers never pass the highest message.
  std::vector<PacketMessageParts> ours = {Msg(1), Msg(7), Msg(7)};
  ours[1].lines = {"Hi.", "", "NET: a tag", "-> Megamail", " * x"};
  std::vector<std::string> seeds = {BuildPacket(ours),
                                    RealPacket("vision3_messages.dat"),
                                    RealPacket("multicnf_messages.dat")};
  std::vector<std::string> damaged;
  for (const std::string& seed : seeds) {
    for (size_t cut = 0; cut < seed.size(); cut += 41)
      damaged.push_back(seed.substr(0, cut));
    std::minstd_rand gen(static_cast<unsigned>(seed.size()));
    for (int copy = 0; copy < 40; ++copy) {
      std::string d = seed;
      for (int k = 0; k < 3; ++k)
        d[gen() % d.size()] = static_cast<char>(gen() % 256);
      damaged.push_back(d);
    }
  }
  // Files in memory where the system has such a folder: many small
  // files are written here, which is not what is tested.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  ImportBench b;
  b.t.WriteFile("WORK/NETFLAGS.DAT", std::string(8, '\0'));
  for (size_t i = 0; i < damaged.size(); ++i) {
    b.ResetBoard();
    b.Import(damaged[i]);
    for (int conf : {0, 2}) {
      BaseCheck check =
          testing::CheckBaseFiles(b.t.dir() + ImportBench::BaseName(conf));
      ASSERT_TRUE(check.clean()) << i << " " << conf << "\n" << check.Text();
      BaseWalk walk = WalkMessageBase(b.Base(conf));
      int64_t pointer = common::ParseInteger(b.Pointer(conf).substr(8, 7));
      ASSERT_LE(pointer, walk.header->HighestMsg) << i << " " << conf;
    }
  }
}

TEST(ImportPacket, APacketsEndLeavesItsCountOnDiskAndItsJournalComplete) {
  // The run writes MSGCOUNT.BIN only in its clean-up, after the packet's
  // import returns; a kill before that must find the count either in
  // MSGCOUNT.BIN or still in the journal, and the packet, not yet
  // deleted, must not be taken for new. Checked where the import returns:
  // the packet itself (its journal left complete for the run to remove
  // once the packet is gone) and a MESSAGES.DAT a killed run left behind
  // (its journal kept, complete, for its packet).
  std::vector<PacketMessageParts> messages;
  for (int i = 0; i < 30; ++i) messages.push_back(Msg(i < 20 ? 1 : 7));
  std::string packet = BuildPacket(messages);
  for (bool lone : {false, true}) {
    SCOPED_TRACE(lone ? "a lone MESSAGES.DAT" : "the packet");
    ImportBench b;
    std::string journalName = JournalFileName(b.files.pointerFileName);
    int32_t before = b.files.lifetime.count;
    if (lone) {
      // What the killed run left: its journal, nothing stored yet.
      std::span<const uint8_t> bytes(
          reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
      ImportJournal killed;
      killed.packetName = b.request.packetName;
      killed.messagesSize = packet.size();
      killed.messagesHash = PacketHash(bytes, &killed.total);
      killed.lifetimeBase = killed.lifetimeNow = before;
      JournalWriter(b.core, journalName).Write(killed, false);
      b.request.packetName.clear();
    }
    ImportOutcome outcome = b.Import(packet);
    EXPECT_FALSE(outcome.keepPacket);
    ASSERT_EQ(b.files.lifetime.count, before + 30);
    std::string counter = b.t.ReadFile("MSGCOUNT.BIN");
    EXPECT_EQ(
        LifetimeCountOf(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(counter.data()), counter.size())),
        before + 30);
    std::optional<ImportJournal> left =
        JournalWriter(b.core, journalName).Read();
    EXPECT_EQ(outcome.finishedJournal.empty(), lone);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->complete);
    // Nothing left uncounted: the counter on disk holds it all.
    EXPECT_EQ(left->lifetimeNow, left->lifetimeBase);
    EXPECT_EQ(left->lifetimeNow, before + 30);
  }
}

TEST(ImportPacket, TheJournalNamesAConferenceBeforeItsFirstMessageIsStored) {
  // A kill right after the first append in a conference, before the
  // journal hears of that message, must still find the conference in the
  // journal with its pointer at the top: otherwise the run that resumes
  // opens the conference afresh, the message stored again lands above a
  // pointer that no longer follows, and every message imported into the
  // conference from then on waits to be exported back to the hub. Seen
  // at the moment the first text reaches the new conference's base.
  std::vector<PacketMessageParts> messages;
  for (int i = 0; i < 30; ++i) messages.push_back(Msg(i < 20 ? 1 : 7));
  ImportBench b;
  std::string journalName = JournalFileName(b.files.pointerFileName);
  std::optional<ImportJournal> seen;
  bool looking = false;
  b.t.files().SetHook([&](platform::FileOp op, const std::string& name) {
    if (op != platform::FileOp::kWrite || seen || looking ||
        name.find("C2") == std::string::npos ||
        name.find(".NDX") != std::string::npos)
      return 0;
    looking = true;
    seen = JournalWriter(b.core, journalName).Read();
    looking = false;
    return 0;
  });
  ImportOutcome outcome = b.Import(BuildPacket(messages));
  EXPECT_FALSE(outcome.keepPacket);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->conference, 2);
  EXPECT_EQ(seen->host, 7);
  EXPECT_EQ(seen->done, 20);  // the messages before it
  EXPECT_TRUE(seen->pointerAtTop);
  EXPECT_EQ(seen->confCount, 0);
}

}  // namespace
}  // namespace velt
