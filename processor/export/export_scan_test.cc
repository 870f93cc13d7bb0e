// The export scan of one conference on a small board, checked in the work
// message file it writes, the screen, the logs and the pointer file.
#include "processor/export/export_scan.h"

#include <gtest/gtest.h>

#include "common/fields.h"
#include "platform/keyboard.h"
#include "processor/core/run_end.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/host_state.h"
#include "processor/pointers/pointer_file.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/routing/configuration.h"
#include "processor/session/session.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/qwk_header.h"
#include "processor/stores/testing/base_builder.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "processor/testing/test_host.h"

namespace velt {
namespace {

using testing::BaseBuilder;
using testing::BoardConf;
using testing::BuiltMessage;
using testing::TestHost;

// Board puts tag index 0 on each conference and the constructor stores this text in localTags[0],
// so it is the last line expected in a reply. It is 23 bytes long, which the block counts below
// depend on.
constexpr std::string_view kTag = " \xFE Velt 1.09U: My Board";

// Pads to 25, the width of the To, From and Subject fields, because decoded headers and the name
// lists hold their values blank-filled.
std::string Name(std::string_view name) { return common::PadRight(name, 25); }

// A reply record read back from the work message file.
struct Reply {
  QwkHeader header;
  std::string bytes;  // the header block as written
  std::string text;   // the text blocks
};

// The host identifier block and the replies in file order. Both stay empty when the file is
// shorter than one block.
struct WorkFile {
  std::string block1;
  std::vector<Reply> replies;
};

// Walks the file by the block count in each reply header. The count includes the header itself, so
// a count of 2 at offset 128 means one text block at 256 and the next header at 384.
WorkFile ReadWork(const std::string& bytes) {
  WorkFile w;
  if (bytes.size() < 128) return w;
  w.block1 = bytes.substr(0, 128);
  size_t at = 128;
  while (at + 128 <= bytes.size()) {
    QwkBlock block{};
    std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(at), 128, block.begin());
    Reply r{DecodeQwkHeader(block), bytes.substr(at, 128), ""};
    int64_t count = static_cast<int64_t>(r.header.BlockCountValue());
    // A count below 1 would never advance the offset. Breaking out leaves `at` short of the file
    // size, so the check after the loop reports the bad header.
    if (count < 1) break;
    r.text = bytes.substr(at + 128, static_cast<size_t>(count - 1) * 128);
    w.replies.push_back(r);
    at += static_cast<size_t>(count) * 128;
  }
  // The offset also misses the size when a count runs past the end of the file, since substr
  // shortens the text while `at` moves by the full count.
  EXPECT_EQ(at, bytes.size()) << "the work file ends inside a message";
  return w;
}

// The text of a reply: its lines up to the last line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  // Byte 0xE3 ends a line in the message text. What follows the last one is the blank fill of the
  // final block, and it is dropped because no further line end is found.
  while ((end = text.find('\xE3', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A board, its open host files and a session for one scan. Tests call Board first, then Base for
// each message base, then Scan, because Scan reads the conference record through the files Board
// opened.
class ScanBench {
 public:
  ScanBench()
      : files_(t.core()),
        writer_(t.core()),
        session(t.core(), files_, config, writer_) {
    session.cmdWord = "EXPORT";
    session.hostId = "MYHUB";
    Settings& s = config.settings;
    s.localSysop = "THE SYSOP";
    s.hostSysop = "HUB SYSOP";
    s.localTags[0] = std::string(kTag);
    s.netUserFile = "NONE";
  }

  // Writes the board (conference n's base MSGS\Cn) and opens the per-host
  // files. Every conference is networked, conference n to host n + 10.
  void Board(const std::vector<BoardConf>& confs) {
    testing::WriteBoard(t, confs);
    ConferenceMaps& maps = config.maps;
    // One slot more than there are conferences, and that last slot keeps -1. With one conference
    // the map is {10, -1} and maxLocal is 0.
    maps.confMap.assign(confs.size() + 1, -1);
    maps.confTagIdx.assign(confs.size() + 1, 0);
    maps.confFlags.assign(confs.size() + 1, 0);
    for (size_t n = 0; n < confs.size(); ++n)
      maps.confMap[n] = static_cast<int16_t>(n + 10);
    maps.maxLocal = static_cast<int16_t>(confs.size() - 1);
    HostRequest r;
    r.cmdWord = "EXPORT";
    r.hostId = "MYHUB";
    r.cfgFile = ".\\MYHUB.CFG";
    r.confTableName = "VELTCONF";
    r.confCount = static_cast<int16_t>(confs.size());
    // Runs after the maps are filled, because it is handed them together with the settings.
    OpenHostState(t.core(), files_, config.settings, config.maps, r);
    // The new pointer file's warning is not the scan's.
    t.WriteFile("ERROR.LOG", "");
  }

  void Base(int conf, const BaseBuilder& b) {
    b.Write(t.dir(), "MSGS/C" + std::to_string(conf));
  }

  // The scan as the export driver calls it, with pointer P.
  ExportScanResult Scan(int conf, int32_t pointer) {
    // Does the driver's reset of the conference count. The other counters are left alone and add
    // up when a test scans twice.
    session.counters.confMsgCount = 0;
    ExportScanRequest request;
    request.conf = conf;
    request.entry = ReadConference(files_, conf);
    request.lastMessage = pointer;
    // The cast comes before the addition, so the sum is done in double and cannot overflow even
    // for the highest int32_t pointer.
    request.firstMessage = static_cast<double>(pointer) + 1;
    request.basePath = request.entry.TrimmedPath();
    request.workMessageFile = "MYHUB.MSG";
    return ExportScan(session, request);
  }

  WorkFile Work() const { return ReadWork(t.ReadFile("MYHUB.MSG")); }
  std::string Screen() const { return t.screen.History(); }
  // Counts how often a text was ever shown, using the screen's history, so lines that have
  // scrolled away still count.
  int Count(const std::string& text) const {
    std::string h = Screen();
    int n = 0;
    for (size_t at = h.find(text); at != std::string::npos;
         at = h.find(text, at + 1))
      ++n;
    return n;
  }
  // Reads the stored pointer record, not the scan's result. The two differ when messages were
  // sent, because the scan leaves the new pointer to its caller.
  int32_t Pointer(int conf) {
    return static_cast<int32_t>(ReadPointerRecord(files_, conf).LastMessage);
  }

  TestHost t;
  Configuration config;

 private:
  // Members are built in the order they are declared, and session's constructor takes config,
  // files_ and writer_. They must stay above it, which is why a second public section follows.
  HostFiles files_;
  MessageBaseWriter writer_;

 public:
  Session session;
};

const std::vector<BoardConf> kOneConf = {{"Echo Talk", 0, 0, true}};

// A base of messages 100 to 250, one record of text each.
BaseBuilder Base100To250() {
  // The arguments are the first message number and the number of index entries, so this index
  // reaches far beyond message 250.
  BaseBuilder b(100, 1000);
  BuiltMessage m;
  for (int n = 100; n <= 250; ++n) {
    m.number = n;
    b.Add(m);
  }
  return b;
}

TEST(ExportScan, PointerAtTheNewestMessageReadsNothing) {
  ScanBench b;
  b.Board(kOneConf);
  b.Base(0, Base100To250());
  // Forgets the file calls made while the board was set up, so the counts below belong to the scan
  // alone.
  b.t.files().ClearCalls();
  ExportScanResult r = b.Scan(0, 250);
  EXPECT_EQ(r.lastMessage, 250);
  EXPECT_EQ(r.originCount, 0);
  EXPECT_FALSE(r.stopped);
  // The header record only, and nothing of the index.
  EXPECT_EQ(b.t.files().Count(platform::FileOp::kRead, "C0"), 1);
  EXPECT_EQ(b.t.files().Count(platform::FileOp::kRead, "C0.ndx"), 0);
  // This line shows the first 8 characters of the conference name, so "Echo Talk" appears as "Echo
  // Tal".
  EXPECT_NE(b.Screen().find("Echo Tal      0 MESSAGES"), std::string::npos)
      << b.Screen();
  EXPECT_EQ(b.Pointer(0), 250);
  // A new reply packet: block 1 and the pointer file's backup.
  WorkFile w = b.Work();
  EXPECT_EQ(w.block1, common::PadRight("MYHUB", 128));
  EXPECT_TRUE(w.replies.empty());
  EXPECT_TRUE(b.t.Exists("MYHUB.SAV"));
  EXPECT_NE(b.Screen().find("Backup: .\\MYHUB.SAV...|  Done!"),
            std::string::npos);
}

TEST(ExportScan, PointerBelowTheOldestMessageMovesToTheNewest) {
  // Covers pointers on both sides of the base: 50 and -2 lie below message 100, while 251 and 1000
  // lie above message 250. In each case nothing is sent.
  for (int32_t pointer : {50, -2, 251, 1000}) {
    ScanBench b;
    b.Board(kOneConf);
    b.Base(0, Base100To250());
    ExportScanResult r = b.Scan(0, pointer);
    EXPECT_EQ(r.lastMessage, 250) << pointer;
    EXPECT_TRUE(b.Work().replies.empty()) << pointer;
    // Here the scan itself stores the corrected pointer, 250, although the request carried another
    // number. Without that, the next run would start from the bad pointer again.
    EXPECT_EQ(b.Pointer(0), 250) << pointer;
  }
}

TEST(ExportScan, DeletedMessagesAreSearchedPastInTheIndex) {
  ScanBench b;
  b.Board(kOneConf);
  BaseBuilder base(100, 1000);
  BuiltMessage m;
  for (int n = 100; n <= 203; ++n) {
    m.number = n;
    base.Add(m);
  }
  // Leaves a long gap before message 204. At two records each, the first 104 messages and the base
  // header fill 209 records, so 204 starts far from where 203 ends.
  base.PadTo(900);
  for (int n = 204; n <= 205; ++n) {
    m.number = n;
    m.subject = "New " + std::to_string(n);
    base.Add(m);
  }
  // Clears only the index entries. The records of 201 to 203 are still in the base, so a scan that
  // walked the base from 201 would wrongly send them.
  for (int n = 201; n <= 203; ++n) base.SetIndex(n, 0);
  b.Base(0, base);

  ExportScanResult r = b.Scan(0, 200);
  // The four lines match the four numbers from 201, the first one wanted, to 204, the first one
  // still in the index.
  EXPECT_EQ(b.Count("Searching "), 4);
  EXPECT_EQ(r.lastMessage, 205);
  WorkFile w = b.Work();
  ASSERT_EQ(w.replies.size(), 2u);
  EXPECT_EQ(w.replies[0].header.Subject, Name("New 204"));
  EXPECT_EQ(w.replies[1].header.Subject, Name("New 205"));
  EXPECT_EQ(b.session.counters.confMsgCount, 2);
  // Block 1, then each message in one write.
  EXPECT_EQ(b.t.files().Count(platform::FileOp::kWrite, "MYHUB.MSG"), 3);
}

TEST(ExportScan, WritesEachMessageAsAReplyRecord) {
  ScanBench b;
  b.Board(kOneConf);
  BaseBuilder base(1, 100);
  BuiltMessage m;
  m.number = 1;
  m.status = '-';
  m.date = "01-20-93";
  m.time = "09:15";
  m.to = "ALL";
  m.from = "JANE ROE";
  m.subject = "Hello";
  m.password = "SECRET";
  m.lines = {"Hello there.", "Bye."};
  base.Add(m);
  b.Base(0, base);

  ExportScanResult r = b.Scan(0, 0);
  EXPECT_EQ(r.lastMessage, 1);
  EXPECT_EQ(r.originCount, 1);
  WorkFile w = b.Work();
  ASSERT_EQ(w.replies.size(), 1u);
  // The whole 128-byte header, field by field. The number field and the conference bytes (0x0A,
  // 0x00) both carry host conference 10, which Board maps to local 0. The password field is blank,
  // so "SECRET" must not reach the host. The block count is 2: the header and one text block. The
  // last literal needs its explicit length of 5 because it holds zero bytes.
  std::string expected = "-" + common::PadRight("10", 7) + "01-20-93" +
                         "09:15" + Name("ALL") + Name("JANE ROE") +
                         Name("Hello") + std::string(12, ' ') +
                         common::PadRight("0", 8) + common::PadRight("2", 6) +
                         "\xE1" + std::string("\x0A\x00\x00\x00*", 5);
  EXPECT_EQ(w.replies[0].bytes, expected);
  std::string text =
      "Hello there.\xE3"
      "Bye.\xE3---\xE3" +
      std::string(kTag) + "\xE3";
  // The text is 46 bytes: 13 and 5 for the message lines, 4 for the tear line and 24 for the tag
  // line, each with its line end. Blanks fill the rest of the block.
  EXPECT_EQ(w.replies[0].text, common::PadRight(text, 128));
  EXPECT_EQ(b.session.counters.taggedCount, 1);
  EXPECT_EQ(b.session.counters.confMsgCount, 1);
  EXPECT_EQ(b.session.counters.runTotal, 1);
  // The message's line, with the tag line's flag on it.
  EXPECT_NE(b.Screen().find("Echo Talk|     1- 01-20  ALL              "
                            "JANE ROE         Hello            "),
            std::string::npos)
      << b.Screen();
  EXPECT_NE(b.Screen().find("Echo Tal      1 MESSAGES"), std::string::npos);
  EXPECT_EQ(b.Pointer(0), 0);  // the driver commits the new pointer
}

TEST(ExportScan, TheBlockCountFollowsTheConvertedText) {
  ScanBench b;
  b.Board(kOneConf);
  BaseBuilder base(1, 100);
  BuiltMessage m;
  m.number = 1;
  // Five records of text, of which the conversion keeps four lines and
  // adds two: the blank lines at the end are dropped.
  m.lines = {std::string(79, 'a'), std::string(79, 'b'), std::string(79, 'c'),
             std::string(79, 'd')};
  for (int i = 0; i < 250; ++i) m.lines.push_back("");
  m.lines.push_back("   ");
  base.Add(m);
  b.Base(0, base);
  // Stored text is 4 * 80 + 250 + 4 = 574 bytes, which takes 5 records. The message header makes 6
  // and the base header 7.
  ASSERT_EQ(base.Records(), 7);  // the message holds 6 records

  b.Scan(0, 0);
  WorkFile w = b.Work();
  ASSERT_EQ(w.replies.size(), 1u);
  // After conversion 4 * 80 + 4 + 24 = 348 bytes remain, which is 3 blocks, or 4 with the header.
  // Copying the stored count of 6 would make a reader of the packet run into the next message.
  EXPECT_EQ(w.replies[0].header.BlockCount, common::PadRight("4", 6));
  EXPECT_EQ(
      Lines(w.replies[0].text),
      (std::vector<std::string>{std::string(79, 'a'), std::string(79, 'b'),
                                std::string(79, 'c'), std::string(79, 'd'),
                                "---", std::string(kTag)}));
}

TEST(ExportScan, MessagesNotSentAreShownAndCounted) {
  ScanBench b;
  b.Board(kOneConf);
  // The list starts at slot 1, so a count of 1 makes this the last valid entry.
  b.config.names.privateUsers.names[1] = Name("MARY JONES");
  b.config.names.privateUsers.count = 1;
  BaseBuilder base(1, 100);
  // The defaults describe a message that is sent. Each call changes just the fields that decide
  // its own case.
  auto add = [&](double n, char status, std::string to, uint8_t origin = ' ',
                 char echo = 'E') {
    BuiltMessage m;
    m.number = n;
    m.status = status;
    m.to = to;
    m.origin = origin;
    m.echo = echo;
    m.subject = "Msg " + std::to_string(static_cast<int>(n));
    base.Add(m);
  };
  add(1, ' ', "ALL");
  add(2, '*', "FRED");           // held back
  add(3, '*', "MARY JONES");     // a private user's mail goes
  add(4, '*', "HUB SYSOP");      // so does the host sysop's
  add(5, ' ', "ALL", '@');       // imported by us: dead
  add(6, ' ', "ALL", ' ', ' ');  // not an echo message: dead
  add(7, '*', "FRED");           // the last looked at: held back
  b.Base(0, base);

  ExportScanResult r = b.Scan(0, 0);
  // The result passes message 7 although it was held back, so messages that are not sent are not
  // looked at again on the next run.
  EXPECT_EQ(r.lastMessage, 7);
  WorkFile w = b.Work();
  ASSERT_EQ(w.replies.size(), 3u);
  EXPECT_EQ(w.replies[0].header.Subject, Name("Msg 1"));
  EXPECT_EQ(w.replies[1].header.Subject, Name("Msg 3"));
  EXPECT_EQ(w.replies[2].header.Subject, Name("Msg 4"));
  // Private mail that is sent keeps its private status in the reply header.
  EXPECT_EQ(w.replies[2].header.Status, '*');
  const RunCounters& c = b.session.counters;
  EXPECT_EQ(c.sysopCount, 1);
  // Messages 2 and 7 both show "skip" but this count is 1, so it does not follow the skip lines.
  EXPECT_EQ(c.hostSkippedCount, 1);
  EXPECT_EQ(c.nonEchoCount, 1);
  EXPECT_EQ(c.confMsgCount, 3);
  std::string screen = b.Screen();
  EXPECT_NE(screen.find("Echo Tal      2 skip"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Echo Tal      5 dead"), std::string::npos);
  EXPECT_NE(screen.find("Echo Tal      6 dead"), std::string::npos);
  EXPECT_NE(screen.find("Echo Tal      7 skip"), std::string::npos);
  EXPECT_EQ(b.Count("&"), 2);  // shown, and again after the text steps
  EXPECT_EQ(b.t.screen.CellAt(24, 77).ch, ' ');  // the line scrolled away
}

TEST(ExportScan, TrashCannedMessagesAreLoggedAndPassed) {
  ScanBench b;
  b.Board(kOneConf);
  b.config.names.tcanNames.names[1] = Name("JOE BLOW");
  b.config.names.tcanNames.count = 1;
  BaseBuilder base(1, 100);
  BuiltMessage m;
  m.number = 1;
  m.from = "JOE BLOW";
  m.to = "SYSOP";
  m.subject = "Spam";
  base.Add(m);
  b.Base(0, base);

  ExportScanResult r = b.Scan(0, 0);
  // The pointer moves past a trash-canned message, otherwise it would be logged again on each run.
  EXPECT_EQ(r.lastMessage, 1);
  EXPECT_TRUE(b.Work().replies.empty());
  EXPECT_EQ(b.session.counters.confMsgCount, 0);
  // The message was addressed to "SYSOP" but is logged as "THE SYSOP", so the addressee is already
  // replaced by the local sysop's name when the entry is written.
  EXPECT_EQ(b.t.ReadFile("TCAN.LOG"),
            std::string(72, '=') +
                "\r\n"
                "VELT.EXE 1.09U TCAN MESSAGE:\r\n"
                "TO: " +
                Name("THE SYSOP") + "\r\nFR: " + Name("JOE BLOW") +
                "\r\nSB: " + Name("Spam") + "  Echo Talk      1 \r\n");
  EXPECT_NE(b.Screen().find("TCANNED!"), std::string::npos);
}

TEST(ExportScan, NetworkNewsIsCopiedIntoTheNewsConference) {
  ScanBench b;
  b.Board({{"Net Admin", 0, 0, true}, {"Net News", 0, 0, true}});
  Settings& s = b.config.settings;
  s.netAdminConf = 0;
  s.netNewsConf = 1;
  s.netAdminId = Name("NET ADMIN");
  // Lower case on purpose: message 1's subject "Network NEWS" must match it without regard to
  // case. Message 2 has the same sender, but its subject "Chat" does not match.
  s.netSubject = "news";
  BaseBuilder base(1, 100);
  BuiltMessage m;
  m.number = 1;
  m.from = "NET ADMIN";
  m.to = "ALL";
  m.subject = "Network NEWS";
  m.lines = {"News today."};
  base.Add(m);
  m.number = 2;
  m.subject = "Chat";
  base.Add(m);
  b.Base(0, base);
  testing::WriteBase(b.t, "MSGS/C1", 0, 0, 100);

  b.Scan(0, 0);
  // The copy comes on top of the export, so message 1 still goes to the host as well as message 2.
  EXPECT_EQ(b.Work().replies.size(), 2u);
  EXPECT_EQ(b.Count("Send to NETNEWS!"), 1);
  EXPECT_EQ(b.t.screen.History().find("NETNEWS message insert"),
            std::string::npos);
  std::string news = b.t.ReadFile("MSGS/C1");
  // One record for the base header, one for the copied message's header and one for its text, so
  // message 2 added nothing.
  ASSERT_EQ(news.size(), 3u * 128);
  std::string header = news.substr(128, 128);
  EXPECT_EQ(header[0], ' ');
  EXPECT_EQ(header.substr(83, 25), Name("Network NEWS"));
  EXPECT_EQ(header[121], ' ');  // not echoed
  EXPECT_EQ(header[127], '@');  // never exported
  // The copy stores the text as converted for the host, which is why it already carries the tear
  // line and tag line.
  EXPECT_EQ(
      Lines(news.substr(256)),
      (std::vector<std::string>{"News today.", "---", std::string(kTag)}));
  // The activity text must be empty again after the copy, or a later error would be reported under
  // the NETNEWS step.
  EXPECT_EQ(b.t.core().trap.activityText, "");
  BaseCheck check = testing::CheckBaseFiles(b.t.dir() + "MSGS/C1");
  EXPECT_TRUE(check.clean()) << check.Text();
}

TEST(ExportScan, EscStopsAfterTheMessageJustWritten) {
  ScanBench b;
  b.Board(kOneConf);
  BaseBuilder base(1, 100);
  BuiltMessage m;
  for (int n = 1; n <= 5; ++n) {
    m.number = n;
    base.Add(m);
  }
  b.Base(0, base);
  // The keyboard is read once after each written message, so the second read falls after message
  // 2. Messages 3 to 5 stay for the next run, since the result is 2.
  b.t.keyboard.PressAtRead(2, platform::kEscKey);
  ExportScanResult r = b.Scan(0, 0);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.lastMessage, 2);
  EXPECT_EQ(b.Work().replies.size(), 2u);
  EXPECT_NE(b.Screen().find("Echo Tal      2 MESSAGES"), std::string::npos);
}

TEST(ExportScan, AppendsToAWorkFileThatHoldsMessages) {
  ScanBench b;
  b.Board(kOneConf);
  BaseBuilder base(1, 100);
  BuiltMessage m;
  m.number = 1;
  base.Add(m);
  b.Base(0, base);
  b.Scan(0, 0);
  // A marker in place of the real backup. It survives only if the second scan makes no new backup,
  // which is right because the work file is no longer empty.
  b.t.WriteFile("MYHUB.SAV", "old backup");
  m.number = 2;
  base.Add(m);
  b.Base(0, base);
  // Pointer 1 keeps message 1 from going out again, so the two replies below come one from each
  // scan.
  b.Scan(0, 1);
  WorkFile w = b.Work();
  EXPECT_EQ(w.block1, common::PadRight("MYHUB", 128));
  EXPECT_EQ(w.replies.size(), 2u);
  EXPECT_EQ(b.t.ReadFile("MYHUB.SAV"), "old backup");
}

TEST(ExportScan, ABaseOfFewerThanThreeRecordsKeepsThePointer) {
  for (int records : {0, 1, 2}) {
    ScanBench b;
    b.Board(kOneConf);
    BaseBuilder base(1, 100);
    BuiltMessage m;
    // Without text lines the message is a header alone, so together with the base header the file
    // has 2 records, one short of the minimum.
    m.lines = {};
    if (records == 2) base.Add(m);
    std::string bytes = base.BaseBytes();
    if (records == 0) bytes.clear();
    b.t.WriteFile("MSGS/C0", bytes);
    ExportScanResult r = b.Scan(0, 7);
    EXPECT_EQ(r.lastMessage, 7) << records;
    EXPECT_NE(b.Screen().find("ZERO MESSAGE MSGBASE!"), std::string::npos)
        << records;
    EXPECT_EQ(b.Pointer(0), 7) << records;
    // Such a base is normal, not damaged, so the scan shows its notice but logs no error.
    EXPECT_EQ(b.t.ReadFile("ERROR.LOG"), "") << records;
  }
}

TEST(ExportScan, AnIndexThatDoesNotCoverThePointerScansTheBase) {
  for (int entries : {0, 3}) {
    ScanBench b;
    b.Board(kOneConf);
    // The index covers no message, or 1 to 3. The first number wanted is 5, so neither one can
    // give a starting position.
    BaseBuilder base(1, entries);
    BuiltMessage m;
    for (int n = 1; n <= 6; ++n) {
      m.number = n;
      m.subject = "Msg " + std::to_string(n);
      base.Add(m);
    }
    b.Base(0, base);
    ExportScanResult r = b.Scan(0, 4);
    EXPECT_EQ(r.lastMessage, 6) << entries;
    // Messages up to the pointer are not sent again.
    WorkFile w = b.Work();
    ASSERT_EQ(w.replies.size(), 2u) << entries;
    EXPECT_EQ(w.replies[0].header.Subject, Name("Msg 5"));
    EXPECT_NE(b.t.ReadFile("ERROR.LOG")
                  .find("ZERO Message Messagebase! - Echo Talk   "),
              std::string::npos);
    // With 0 entries no index file may exist after the scan. With 3 entries the condition is false
    // whatever is on disk.
    EXPECT_FALSE(b.t.Exists("MSGS/C0.ndx") && entries == 0);
  }
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Bases damaged in the ways the scan must survive: it always moves on,
// ends at the base's end and never writes part of a message.
TEST(ExportScan, DamagedBasesEndCleanly) {
  // One damaged base, the pointer the scan starts from and the outcome expected.
  struct Case {
    const char* what;
    std::function<void(BaseBuilder&)> build;
    int32_t pointer;
    int32_t lastMessage;
    std::vector<std::string> sent;  // subjects
    std::string errorLog;           // a text it must hold, or none
  };
  auto message = [](double n, int count = -1) {
    BuiltMessage m;
    m.number = n;
    m.subject = "Msg " + std::to_string(static_cast<int>(n));
    // The text is 10 + 151 = 161 bytes, or 2 records, so an intact message takes 3. Message 1
    // fills records 2 to 4 and message 2 starts at record 5.
    m.lines = {"Line one.", std::string(150, 'x')};
    m.recordCount = count;
    return m;
  };
  const Case cases[] = {
      {"a record count of 0 is no message",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         // Such a header gives no length to skip by, yet the scan must still find message 3 behind
         // it.
         b.Add(message(2, 0));
         b.Add(message(3));
       },
       0,
       3,
       {"Msg 1", "Msg 3"},
       ""},
      {"a record count of 0 at the end",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         // The result stays at 1, because a header with a count of 0 does not count as a message
         // read.
         b.Add(message(2, 0));
       },
       0,
       1,
       {"Msg 1"},
       ""},
      {"an index entry inside a message is searched forward from",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         b.Add(message(2));
         // Record 3 is inside message 1's text, so the scan has to move forward to record 5 to
         // find message 2.
         b.SetIndex(2, 3);
         b.Add(message(3));
       },
       1,
       3,
       {"Msg 2", "Msg 3"},
       ""},
      {"a message counted in the header but cut off",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         // Claims 9 records where the base holds 3. Its header was read, so the result is 2, but
         // nothing of it is sent and the damage is logged.
         b.Add(message(2, 9));
       },
       0,
       2,
       {"Msg 1"},
       "MessageBase Damaged: MSGS\\C0"},
      {"a message still being written",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         b.Add(message(2, 9));
         // The same cut message, but the base header still names 1 as the highest. The scan ends
         // without an error and keeps 1, so message 2 is picked up once it is complete.
         b.SetHighest(1);
       },
       0,
       1,
       {"Msg 1"},
       ""},
      {"an index entry past the base",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         b.Add(message(2));
         // Far past the 7 records of this base, so the scan falls back to reading from the start
         // and passes message 1 by its number.
         b.SetIndex(2, 5000);
       },
       1,
       2,
       {"Msg 2"},
       "ZERO Message Messagebase! - Echo Talk"},
      {"a header full of zeros between messages",
       [&](BaseBuilder& b) {
         b.Add(message(1));
         b.AppendRaw(std::string(128, '\0'));
         b.Add(message(2));
         // Points at the record of zeros, which is record 5. Message 2 starts at record 6.
         b.SetIndex(2, 5);
       },
       1,
       2,
       {"Msg 2"},
       ""},
  };
  for (const Case& c : cases) {
    ScanBench b;
    b.Board(kOneConf);
    BaseBuilder base(1, 100);
    c.build(base);
    b.Base(0, base);
    ExportScanResult r = b.Scan(0, c.pointer);
    EXPECT_EQ(r.lastMessage, c.lastMessage) << c.what;
    std::vector<std::string> sent;
    // replies is a plain data member, so the loop keeps the temporary WorkFile alive. A function
    // returning a reference to it would not do that before C++23.
    for (const Reply& reply : b.Work().replies)
      sent.push_back(common::TrimRight(reply.header.Subject));
    EXPECT_EQ(sent, c.sent) << c.what;
    std::string log = b.t.ReadFile("ERROR.LOG");
    // A case with no text requires an empty log; it does not mean the log is ignored.
    if (c.errorLog.empty())
      EXPECT_EQ(log, "") << c.what;
    else
      EXPECT_NE(log.find(c.errorLog), std::string::npos) << c.what << log;
  }
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Bytes changed at random all over a base and its index, and the base cut
// at every record: the scan always ends, and the work file holds whole
// messages only.
TEST(ExportScan, SurvivesRandomDamage) {
  ScanBench b;
  b.Board(kOneConf);
  BaseBuilder base(1, 40);
  BuiltMessage m;
  for (int n = 1; n <= 12; ++n) {
    m.number = n;
    m.lines.assign(static_cast<size_t>(n % 4 + 1), std::string(60, 'a' + n));
    base.Add(m);
  }
  const std::string bytes = base.BaseBytes(), index = base.IndexBytes();
  // The fixed seed gives the same damage on each run, so a failing round number can be repeated.
  // The unsigned arithmetic wraps by definition.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) & 0xFFFFFF;
  };
  for (int round = 0; round < 80; ++round) {
    std::string damaged = bytes, damagedIndex = index;
    if (round < 40) {
      // Cuts at 128 to 1376 bytes in steps of 32, so three of four cuts fall inside a record. The
      // whole base is 31 records, or 3968 bytes, so each round really shortens it.
      damaged.resize(128 + static_cast<size_t>(round) * 32);
    } else {
      for (int i = 0; i < 6; ++i) {
        // Both calls advance the seed. Since C++17 the right side is evaluated first, so the value
        // is drawn before the position with any compiler.
        damaged[next() % damaged.size()] = static_cast<char>(next());
        damagedIndex[next() % damagedIndex.size()] = static_cast<char>(next());
      }
    }
    b.t.WriteFile("MSGS/C0", damaged);
    b.t.WriteFile("MSGS/C0.ndx", damagedIndex);
    // Emptied so that each round's output is checked by itself. The board and session are shared
    // by all 80 rounds.
    b.t.WriteFile("MYHUB.MSG", "");
    b.Scan(0, static_cast<int32_t>(next() % 6));
    std::string work = b.t.ReadFile("MYHUB.MSG");
    ASSERT_EQ(work.size() % 128, 0u) << round;
    WorkFile w = ReadWork(work);
    // A reply without a line end would mean that a header was written without its text.
    for (const Reply& r : w.replies)
      ASSERT_NE(r.text.find('\xE3'), std::string::npos) << round;
  }
}

}  // namespace
}  // namespace velt
