// velt IMPORT on a small board, with packets the tests build: the stored
// message records, index entries, base headers and pointers checked byte
// by byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/fields.h"
#include "processor/core/shared_file.h"
#include "processor/import/dup_check.h"
#include "processor/import/import_journal.h"
#include "processor/import/packet_walk.h"
#include "processor/import/testing/import_board.h"
#include "processor/import/testing/packet_builder.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/stores/base_walk.h"
#include "processor/stores/testing/base_builder.h"
#include "processor/stores/testing/base_check_files.h"
#include "processor/stores/testing/base_files.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::TempDir;
using testing::BoardConf;
using testing::BuildPacket;
using testing::kHostTag;
using testing::kImportBoard;
using testing::kRecordSize;
using testing::Mbf;
using testing::MessageBlocks;
using testing::PacketMessageParts;
using testing::PtrRecord;

// A message header record as the board keeps it, built here field by
// field.
struct Stored : testing::MessageFields {
  char status = ' ';
  double number = 0;
  int records = 2;
  char echo = 'E';
  char marker = '@';
};

std::string StoredHeader(const Stored& s) {
  std::string r;
  r += s.status;
  r += Mbf(s.number) + Mbf(0);
  r += static_cast<char>(s.records);
  r += common::PadRight(s.date, 8) + common::PadRight(s.time, 5);
  r += common::PadRight(s.to, 25) + std::string(10, '\0');
  r += common::PadRight(s.from, 25) + common::PadRight(s.subject, 25);
  r += common::PadRight(s.password, 12);
  r += '\xE1';
  r += s.echo;
  r += std::string(" \0\0\0\0", 5);
  r += s.marker;
  return r;
}

// The lines of a stored text, each with its line end, blank-filled.
std::string StoredText(const std::vector<std::string>& lines) {
  return testing::TextBlocks(lines);
}

// The board in a fresh folder, with MYHUB's configuration and pointers
// written when the first import runs (unless a test wrote its own).
class ImportBoard {
 public:
  ImportBoard() {
    testing::WriteBoard(dir_.path() + "/", kImportBoard);
    dir_.Write("WORK/.keep", "");
  }

  void WriteConfig(const std::vector<std::string>& lines = {}) {
    std::string text =
        "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
        "CONVERT=2,7\r\nCONVERT=3,3\r\nWORKDIR=WORK\\\r\n"
        "HOST_TAG= The Hub\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    dir_.Write("MYHUB.CFG", text);
  }
  void WritePointers() {
    std::string file;
    for (size_t n = 0; n < kImportBoard.size(); ++n)
      file += PtrRecord(kImportBoard[n].name.substr(0, 8), pointers_[n], "0",
                        "0", "0");
    dir_.Write("MYHUB.PTR", file);
  }
  // MESSAGES.DAT left in the work directory: imported as it is.
  void WriteMessages(const std::string& bytes) {
    dir_.Write("WORK/MESSAGES.DAT", bytes);
  }
  // The packet MYHUB.QWK (or another name) with MESSAGES.DAT in it.
  void WritePacket(const std::string& bytes,
                   const std::string& name = "MYHUB.QWK", bool netFlags = false,
                   const std::string& control = "MYHUB\r\n") {
    TempDir staging;
    staging.Write("MESSAGES.DAT", bytes);
    staging.Write("CONTROL.DAT", control);
    if (netFlags) staging.Write("NETFLAGS.DAT", std::string(16, '\0'));
    std::string command = "cd '" + staging.path() + "' && zip -q '" +
                          dir_.path() + "/" + name + "' *.DAT";
    ASSERT_EQ(std::system(command.c_str()), 0) << "zip is needed";
  }

  ProgramResult Import(const std::vector<std::string>& extra = {}) {
    if (!dir_.Exists("MYHUB.CFG")) WriteConfig(config_);
    if (!dir_.Exists("MYHUB.PTR")) WritePointers();
    std::vector<std::string> args = {"IMPORT", "MYHUB"};
    args.insert(args.end(), extra.begin(), extra.end());
    return blackbox::RunProgram("velt", args, dir_.path(),
                                blackbox::WithFastClock());
  }

  std::string Base(int conf) const {
    return dir_.Read("MSGS/C" + std::to_string(conf));
  }
  std::string Record(int conf, int record) const {
    std::string base = Base(conf);
    size_t at = static_cast<size_t>(record - 1) * kRecordSize;
    return at < base.size() ? base.substr(at, kRecordSize) : "";
  }
  // The records from `record` on.
  std::string RecordsFrom(int conf, int record) const {
    std::string base = Base(conf);
    size_t at = static_cast<size_t>(record - 1) * kRecordSize;
    return at < base.size() ? base.substr(at) : "";
  }
  std::string IndexEntry(int conf, int slot) const {
    return dir_.Read("MSGS/C" + std::to_string(conf) + ".ndx")
        .substr(static_cast<size_t>(slot - 1) * 4, 4);
  }
  std::string Pointer(int conf) const {
    return dir_.Read("MYHUB.PTR").substr(static_cast<size_t>(conf) * 40, 40);
  }
  std::string ErrorLog() const { return Text("ERROR.LOG"); }
  // A file's bytes, "" when it is not there.
  std::string Text(const std::string& name) const {
    return dir_.Exists(name) ? dir_.Read(name) : "";
  }
  // The message header record of the stored message whose header is at
  // `record`, and its text records.
  std::string Message(int conf, int record) const {
    std::string header = Record(conf, record);
    if (header.size() < kRecordSize) return "";
    size_t records = static_cast<uint8_t>(header[9]);
    return RecordsFrom(conf, record).substr(0, records * kRecordSize);
  }

  const TempDir& dir() const { return dir_; }

  std::vector<std::string> pointers_ = {"10", "-2", "40", "0", "-2"};
  std::vector<std::string> config_;

 private:
  TempDir dir_;
};

PacketMessageParts Msg(int conference, std::string subject = "Hello",
                       std::vector<std::string> lines = {"Hello there."}) {
  PacketMessageParts m;
  m.conference = conference;
  m.subject = std::move(subject);
  m.lines = std::move(lines);
  return m;
}

TEST(VeltImport, StoresTheMessagesOfMappedConferences) {
  ImportBoard board;
  PacketMessageParts a = Msg(1, "First");
  a.status = '-';
  a.password = "SECRET";
  a.netTag = '\0';
  PacketMessageParts b = Msg(7, "Second", {"A line.", "", " * Origin: far"});
  b.status = '+';
  b.netTag = '*';
  PacketMessageParts c = Msg(5, "Lost");
  board.WriteMessages(BuildPacket({a, b, c}));
  ProgramResult r = board.Import();
  EXPECT_EQ(r.exitCode, 0);

  // Conference 0: message 11 after the base's 1 to 10, the host's tag line
  // added below a tear line; "-" is stored as " ".
  Stored s;
  s.number = 11;
  s.subject = "First";
  s.password = "SECRET";
  std::string text = StoredText({"Hello there.", "---", kHostTag});
  s.records = 1 + static_cast<int>(text.size() / kRecordSize);
  EXPECT_EQ(board.RecordsFrom(0, 2), StoredHeader(s) + text) << r.out;
  EXPECT_EQ(board.Record(0, 1), testing::BaseHeaderBytes(11, 1, 1));
  EXPECT_EQ(board.IndexEntry(0, 11), Mbf(2));
  EXPECT_EQ(board.IndexEntry(0, 10), std::string(4, '\0'));

  // Conference 2: the message's own tag line kept (it carries one), the
  // empty line dropped and a tear line put in; "+" is stored as "*".
  Stored t;
  t.status = '*';
  t.number = 41;
  t.subject = "Second";
  std::string text2 = StoredText({"A line.", "---", " * Origin: far"});
  t.records = 1 + static_cast<int>(text2.size() / kRecordSize);
  EXPECT_EQ(board.RecordsFrom(2, 2), StoredHeader(t) + text2);
  EXPECT_EQ(board.Record(2, 1), testing::BaseHeaderBytes(41, 1, 1));
  EXPECT_EQ(board.IndexEntry(2, 41), Mbf(2));

  // Host conference 5 has no local conference.
  EXPECT_NE(
      board.ErrorLog().find("MYHUB needs CONVERT= local#, 5 or Conference "
                            "NetStatus"),
      std::string::npos)
      << board.ErrorLog();
  EXPECT_NE(r.out.find("Need CONVERT= local#, 5  or Conference NetStatus "
                       "not active"),
            std::string::npos)
      << r.out;
  for (int conf : {1, 3, 4})
    EXPECT_EQ(board.Base(conf).size(), kRecordSize) << conf;
}

// The text the host's message gets: its lines, a tear line and the host's
// tag line (a message without a tag line of its own).
std::string HostTagged(const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines;
  all.push_back("---");
  all.push_back(kHostTag);
  return StoredText(all);
}

// A stored message of the host: its header (the fields as `s` gives them,
// the record count from the text) and `text`.
std::string StoredMessage(Stored s, const std::string& text) {
  s.records = 1 + static_cast<int>(text.size() / kRecordSize);
  return StoredHeader(s) + text;
}

Stored Numbered(double number, std::string subject = "Hello",
                std::string from = "JOE USER", std::string to = "ALL") {
  Stored s;
  s.number = number;
  s.subject = std::move(subject);
  s.from = std::move(from);
  s.to = std::move(to);
  return s;
}

TEST(VeltImport, PointerFollowsTheStoredMessagesOnlyFromTheTop) {
  // Echo Talk holds messages 1 to 40. From pointer 40 the pointer moves
  // onto both messages; from 35 it stays, so that 36 to 40 are still
  // exported. In SLOW mode (another node busy) the same, under the lock.
  const std::string kNodes =
      std::string(53, ' ') + "U  2" + std::string(49, ' ');
  struct Case {
    const char* pointer;
    const char* after;
    bool slow;
  };
  for (Case c : {Case{"40", "42", false}, Case{"35", "35", false},
                 Case{"40", "42", true}, Case{"35", "35", true}}) {
    ImportBoard board;
    board.pointers_[2] = c.pointer;
    board.config_ = {"ARCHIVE=EXTERNAL"};
    if (c.slow) {
      board.config_.push_back("NETUSER=NODES.DAT");
      board.config_.push_back("NODE=1");
      board.dir().Write("NODES.DAT", kNodes);
    }
    board.WriteMessages(BuildPacket({Msg(7, "One"), Msg(7, "Two")}));
    ProgramResult r = board.Import();
    std::string name = std::string(c.pointer) + (c.slow ? " slow" : " fast");
    EXPECT_NE(r.out.find(c.slow ? "(SLOW)" : "(FAST)"), std::string::npos)
        << name;
    EXPECT_EQ(board.Pointer(2), PtrRecord("Echo Tal", c.after, "2", "0", "0"))
        << name;
    std::string text = HostTagged({"Hello there."});
    EXPECT_EQ(board.RecordsFrom(2, 2),
              StoredMessage(Numbered(41, "One"), text) +
                  StoredMessage(Numbered(42, "Two"), text))
        << name;
    EXPECT_EQ(board.Record(2, 1), testing::BaseHeaderBytes(42, 1, 2)) << name;
    EXPECT_EQ(board.IndexEntry(2, 41), Mbf(2)) << name;
    EXPECT_EQ(board.IndexEntry(2, 42), Mbf(4)) << name;
  }
}

TEST(VeltImport, EveryRunOfAConferenceIsCommitted) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL", "CALLERLOG=CALLER"};
  board.WriteMessages(
      BuildPacket({Msg(7, "A"), Msg(7, "B"), Msg(3, "C"), Msg(7, "D")}));
  ProgramResult r = board.Import();
  EXPECT_EQ(board.Pointer(2), PtrRecord("Echo Tal", "43", "3", "0", "0"));
  EXPECT_EQ(board.Pointer(3), PtrRecord("Net Admi", "1", "1", "0", "0"));
  EXPECT_EQ(board.Record(2, 1), testing::BaseHeaderBytes(43, 1, 3));
  EXPECT_EQ(board.Record(3, 1), testing::BaseHeaderBytes(1, 0, 1));
  EXPECT_EQ(board.IndexEntry(3, 2), Mbf(2));
  // One caller-log entry for each run of a conference, in order.
  std::string log = board.Text("CALLER");
  size_t a = log.find(common::PadRight("      Echo Talk   : 2 messages", 62));
  size_t b = log.find(common::PadRight("      Net Admin   : 1 messages", 62));
  size_t c = log.find(common::PadRight("      Echo Talk   : 1 messages", 62));
  EXPECT_NE(a, std::string::npos) << log;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(c, std::string::npos) << log;
  for (const char* line :
       {"Echo Tal      2 MESSAGES", "Net Admi      1 MESSAGES",
        "Echo Tal      1 MESSAGES"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(VeltImport, SkiptoAndOnlyChooseTheConferences) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> hosts;
    std::vector<size_t> stored;  // records of bases 0, 2 and 3
  };
  const std::vector<Case> cases = {
      // Resuming at local 3: the two messages of host 1 are passed over.
      {{"SKIPTO", "3"}, {1, 1, 3, 7}, {1, 3, 3}},
      // Once reached, SKIPTO passes nothing over any more.
      {{"SKIP", "3"}, {3, 1, 7}, {3, 3, 3}},
      {{"ONLY", "2"}, {1, 7, 3, 7}, {1, 5, 1}},
  };
  for (const Case& c : cases) {
    ImportBoard board;
    board.config_ = {"ARCHIVE=EXTERNAL"};
    std::vector<PacketMessageParts> messages;
    for (int host : c.hosts) messages.push_back(Msg(host));
    board.WriteMessages(BuildPacket(messages));
    board.Import(c.args);
    std::string name = c.args[0];
    EXPECT_EQ(board.Base(0).size(), c.stored[0] * kRecordSize) << name;
    EXPECT_EQ(board.Base(2).size(), c.stored[1] * kRecordSize) << name;
    EXPECT_EQ(board.Base(3).size(), c.stored[2] * kRecordSize) << name;
  }
}

TEST(VeltImport, ADamagedBlockCountEndsTheWalkAndKeepsThePacket) {
  for (const char* count : {"0", "-3", "9"}) {
    ImportBoard board;
    board.config_ = {"KILLQWK=YES"};
    PacketMessageParts bad = Msg(7, "Bad");
    bad.blockCount = count;
    std::vector<PacketMessageParts> messages = {Msg(7, "Good"), bad};
    // A count past the end can only be the last message's.
    if (std::string(count) != "9") messages.push_back(Msg(7, "After"));
    board.WritePacket(BuildPacket(messages));
    ProgramResult r = board.Import();
    EXPECT_EQ(board.RecordsFrom(2, 2),
              StoredMessage(Numbered(41, "Good"), HostTagged({"Hello there."})))
        << count;
    EXPECT_EQ(board.Record(2, 1), testing::BaseHeaderBytes(41, 1, 1)) << count;
    EXPECT_EQ(board.Pointer(2), PtrRecord("Echo Tal", "41", "1", "0", "0"))
        << count;
    EXPECT_TRUE(board.dir().Exists("MYHUB.QWK")) << count;
    EXPECT_NE(board.ErrorLog().find("Damaged MESSAGES.DAT in MYHUB.QWK at "
                                    "record 4"),
              std::string::npos)
        << count << board.ErrorLog();
  }
}

TEST(VeltImport, PacketsThatAreNotImportedStay) {
  const std::string kStart = PtrRecord("Main Boa", "10", "0", "0", "0");
  struct Case {
    const char* name;
    std::string packet;
    bool netFlags;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"one record", testing::PacketHeaderBlock(), false, ""},
      {"unknown kind", BuildPacket({Msg(1)}, "Made by someone else"), false,
       "Unknown packet type or NetStatus not enabled!"},
      {"Produced without NETFLAGS.DAT",
       BuildPacket({Msg(1)}, "Produced by a hub"), false,
       "Unknown packet type or NetStatus not enabled!"},
  };
  for (const Case& c : cases) {
    ImportBoard board;
    board.config_ = {"KILLQWK=YES"};
    board.WritePacket(c.packet, "MYHUB.QWK", c.netFlags);
    ProgramResult r = board.Import();
    EXPECT_TRUE(board.dir().Exists("MYHUB.QWK")) << c.name;
    EXPECT_EQ(board.Base(0).size(), kRecordSize) << c.name;
    EXPECT_EQ(board.Pointer(0), kStart) << c.name;
    if (*c.logged) {
      EXPECT_NE(board.ErrorLog().find(c.logged), std::string::npos) << c.name;
      EXPECT_NE(r.out.find(c.logged), std::string::npos) << c.name;
    }
  }
  // With a NETFLAGS.DAT beside it the same packet is known, imported and
  // deleted.
  ImportBoard board;
  board.config_ = {"KILLQWK=YES"};
  board.WritePacket(BuildPacket({Msg(1)}, "Produced by a hub"), "MYHUB.QWK",
                    true);
  board.Import();
  EXPECT_FALSE(board.dir().Exists("MYHUB.QWK"));
  EXPECT_EQ(board.RecordsFrom(0, 2),
            StoredMessage(Numbered(11), HostTagged({"Hello there."})));
}

TEST(VeltImport, TheLastMessagesAreFoundWhateverTheirLength) {
  // Spare records after the last message are skipped; a last message of
  // one record, and one of 300 records, are imported.
  PacketMessageParts empty = Msg(7, "Empty", {});
  std::vector<std::string> long_lines(627, std::string(60, 'x'));
  PacketMessageParts big = Msg(1, "Big", long_lines);
  ImportBoard board;
  board.config_ = {"KILLQWK=YES"};
  board.WritePacket(BuildPacket({Msg(7, "First"), empty}) +
                    testing::SpareRecords(3));
  board.WritePacket(BuildPacket({Msg(1, "Small"), big}), "MYHUB.QW0");
  ASSERT_EQ(MessageBlocks(big).size(), 300 * kRecordSize);
  ProgramResult r = board.Import();

  std::string first =
      StoredMessage(Numbered(41, "First"), HostTagged({"Hello there."}));
  EXPECT_EQ(board.RecordsFrom(2, 2),
            first + StoredMessage(Numbered(42, "Empty"), HostTagged({"???"})));
  // The split step keeps 149 lines.
  std::vector<std::string> kept(149, std::string(60, 'x'));
  std::string small =
      StoredMessage(Numbered(11, "Small"), HostTagged({"Hello there."}));
  EXPECT_EQ(board.RecordsFrom(0, 2),
            small + StoredMessage(Numbered(12, "Big"), HostTagged(kept)));
  EXPECT_EQ(board.Record(0, 1), testing::BaseHeaderBytes(12, 1, 2));
  EXPECT_EQ(board.IndexEntry(0, 12),
            Mbf(2 + static_cast<double>(small.size() / kRecordSize)));
  // Both packets were imported whole, so both are deleted.
  EXPECT_FALSE(board.dir().Exists("MYHUB.QWK")) << r.out;
  EXPECT_FALSE(board.dir().Exists("MYHUB.QW0"));
}

PacketMessageParts Named(int conference, std::string from, std::string to,
                         std::string subject = "Hello") {
  PacketMessageParts m = Msg(conference, std::move(subject));
  m.from = std::move(from);
  m.to = std::move(to);
  return m;
}

// The entry TCAN.LOG gets for a message trashed on import.
std::string TcanEntry(const std::string& to, const std::string& from,
                      const std::string& subject,
                      const std::vector<std::string>& lines) {
  std::string e =
      std::string(72, '=') + "\r\nVELT.EXE 1.09U TCAN/DUP MESSAGE:\r\n";
  e += "TO: " + common::PadRight(to, 25) + "\r\n";
  e += "FR: " + common::PadRight(from, 25) + "\r\n";
  e += "SJ: " + common::PadRight(subject, 25) + "\r\n";
  e += std::string(72, '-') + "\r\n";
  for (const std::string& line : lines) e += line + "\r\n";
  return e + "\r\n";
}

TEST(VeltImport, SysopIsTheHostSysopInTheBaseAndInMessagesDat) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL"};
  PacketMessageParts m = Named(1, "SYSOP", "SYSOP");
  m.status = '-';
  board.WriteMessages(BuildPacket({m}));
  board.Import();
  Stored s = Numbered(11, "Hello", "HUB SYSOP", "HUB SYSOP");
  EXPECT_EQ(board.RecordsFrom(0, 2),
            StoredMessage(s, HostTagged({"Hello there."})));
  // The header block was written back with the names (and the status) as
  // they were stored; the rest of the file is as it was.
  PacketMessageParts rewritten = Named(1, "HUB SYSOP", "HUB SYSOP");
  EXPECT_EQ(board.Text("WORK/MESSAGES.DAT"), BuildPacket({rewritten}));
}

TEST(VeltImport, MakesysopDuplicatesAreTrashedAndGiveTheirNumberBack) {
  // Our own message come back: from our sysop, ending in our tag line.
  const std::string own = " \xFE Velt 1.09U: My Board";
  PacketMessageParts dup = Named(1, "THE SYSOP", "ALL", "Mine");
  dup.lines = {"Hi.", own};
  for (bool makeSysop : {true, false}) {
    ImportBoard board;
    board.config_ = {"ARCHIVE=EXTERNAL", "TAG= My Board"};
    if (makeSysop) board.config_.push_back("MAKESYSOP=YES");
    board.WriteMessages(BuildPacket({Msg(1, "A"), dup, Msg(1, "B"), dup}));
    ProgramResult r = board.Import();
    std::string a =
        StoredMessage(Numbered(11, "A"), HostTagged({"Hello there."}));
    std::string b =
        StoredMessage(Numbered(12, "B"), HostTagged({"Hello there."}));
    std::vector<std::string> dupLines = {"Hi.", "---", own, kHostTag};
    if (makeSysop) {
      EXPECT_EQ(board.RecordsFrom(0, 2), a + b);
      EXPECT_EQ(board.Record(0, 1), testing::BaseHeaderBytes(12, 1, 2));
      // The pointer stays on the last message stored: a duplicate last in
      // its conference takes its pointer advance back with its number.
      EXPECT_EQ(board.Pointer(0), PtrRecord("Main Boa", "12", "2", "0", "0"));
      std::string entry = TcanEntry("ALL", "SYSOP", "Mine", dupLines);
      EXPECT_EQ(board.Text("TCAN.LOG"), entry + entry);
      // "TCANNED!" at column 11 is written over "DUP!" at 17.
      EXPECT_NE(r.out.find("Main BoarTCANNED!P!-25"), std::string::npos)
          << r.out;
    } else {
      Stored mine = Numbered(12, "Mine", "THE SYSOP");
      Stored mine2 = mine;
      mine2.number = 14;
      std::string text = StoredText(dupLines);
      EXPECT_EQ(
          board.RecordsFrom(0, 2),
          a + StoredMessage(mine, text) +
              StoredMessage(Numbered(13, "B"), HostTagged({"Hello there."})) +
              StoredMessage(mine2, text));
      EXPECT_FALSE(board.dir().Exists("TCAN.LOG"));
    }
  }
}

TEST(VeltImport, TrashCanNamesAreMatchedAsWritten) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL", "TCAN=JOE BLOW"};
  board.WriteMessages(BuildPacket({Named(1, "JOE BLOW", "ALL", "From"),
                                   Named(1, "ANN", "JOE BLOW", "To"),
                                   Named(1, "Joe Blow", "ALL", "Mixed")}));
  ProgramResult r = board.Import();
  // The mixed-case name is no match; it is stored upper-cased, with the
  // first number: the trashed ones were never numbered.
  Stored s = Numbered(11, "Mixed", "JOE BLOW");
  EXPECT_EQ(board.RecordsFrom(0, 2),
            StoredMessage(s, HostTagged({"Hello there."})));
  EXPECT_EQ(board.Pointer(0), PtrRecord("Main Boa", "11", "1", "0", "0"));
  std::vector<std::string> lines = {"Hello there.", "---", kHostTag};
  EXPECT_EQ(board.Text("TCAN.LOG"),
            TcanEntry("ALL", "JOE BLOW", "From", lines) +
                TcanEntry("JOE BLOW", "ANN", "To", lines));
}

TEST(VeltImport, NameChangesFollowEachOther) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL", "NAME_CHANGE=OLD NAME,NEW NAME",
                   "NAME_CHANGE=NEW NAME,THIRD NAME"};
  board.WriteMessages(BuildPacket({Named(1, "JOE USER", "OLD NAME")}));
  board.Import();
  Stored s = Numbered(11, "Hello", "JOE USER", "THIRD NAME");
  EXPECT_EQ(board.RecordsFrom(0, 2),
            StoredMessage(s, HostTagged({"Hello there."})));
}

TEST(VeltImport, TcantagTrashesOnlyBelowTheTearLine) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL", "TCANTAG=BADNET"};
  PacketMessageParts bad =
      Msg(1, "Bad", {"Hi.", "---", " * Origin: BADNET node"});
  bad.netTag = '*';
  PacketMessageParts good =
      Msg(1, "Good", {"About BADNET.", "More.", "---", " * Origin: good"});
  good.netTag = '*';
  board.WriteMessages(BuildPacket({bad, good}));
  board.Import();
  EXPECT_EQ(board.RecordsFrom(0, 2),
            StoredMessage(Numbered(11, "Good"), StoredText(good.lines)));
  EXPECT_EQ(board.Pointer(0), PtrRecord("Main Boa", "11", "1", "0", "0"));
  EXPECT_EQ(board.Text("TCAN.LOG"),
            TcanEntry("ALL", "JOE USER", "Bad", bad.lines));
}

TEST(VeltImport, DupcheckStoresAMessageOnceWhateverItsTagLine) {
  // The same packet twice, then the first message again with another tag
  // line and blank lines after it, and one that really differs.
  PacketMessageParts a =
      Msg(1, "First", {"Hello there.", "---", " * Origin: A"});
  PacketMessageParts b = Msg(7, "Second", {"Other text."});
  PacketMessageParts again =
      Msg(1, "First", {"Hello there.", "", "---", " * Origin: B", ""});
  PacketMessageParts other = Msg(1, "First", {"Hello there, friend."});
  for (bool on : {true, false}) {
    ImportBoard board;
    board.config_ = {"ARCHIVE=EXTERNAL"};
    if (on) board.config_.push_back("DUPCHECK=Y");
    board.WriteMessages(BuildPacket({a, b}));
    board.Import();
    std::string once = board.Base(0);
    board.WriteMessages(BuildPacket({a, b}));
    board.Import();
    board.WriteMessages(BuildPacket({again, other}));
    ProgramResult r = board.Import();
    BaseWalk walk = WalkMessageBase(board.Base(0));
    ASSERT_TRUE(walk.header);
    // Conference 0 starts at 10: First, then Hello there, friend.
    if (on) {
      EXPECT_EQ(walk.header->HighestMsg, 12) << r.out;
      EXPECT_NE(r.out.find("DUP!"), std::string::npos);
      EXPECT_NE(board.Text("TCAN.LOG").find("WHY: imported before (DUPCHECK)"),
                std::string::npos);
      EXPECT_EQ(WalkMessageBase(board.Base(2)).header->HighestMsg, 41);
      // Three messages and the first MESSAGES.DAT, imported to its end, in
      // a ring of its full size from the start.
      std::string dup = board.Text("MYHUB.DUP");
      EXPECT_EQ(dup.size(), 16u + 8 * kDupHashes);
      EXPECT_EQ(dup.substr(8, 4), std::string("\5\0\0\0", 4));
      EXPECT_NE(board.ErrorLog().find(
                    "MESSAGES.DAT was imported before: not imported again"),
                std::string::npos)
          << board.ErrorLog();
    } else {
      EXPECT_EQ(walk.header->HighestMsg, 14);
      EXPECT_EQ(board.Text("TCAN.LOG"), "");
      EXPECT_FALSE(board.dir().Exists("MYHUB.DUP"));
      EXPECT_FALSE(board.dir().Exists("MYHUB.IMJ") &&
                   board.Text("MYHUB.IMJ").empty());
    }
  }
}

TEST(VeltImport, AdminMessagesOfTheHostSysopAreCopiedToTheMainBoard) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL"};
  board.WriteMessages(
      BuildPacket({Named(7, "HUB SYSOP", "ALL", "~~ All"),
                   Named(7, "HUB SYSOP", "JOE", "~~ Joe"),
                   Named(7, "HUB SYSOP", "SYSOP", "~~ Sysop")}));
  ProgramResult r = board.Import();
  std::string text = HostTagged({"Hello there."});
  Stored all = Numbered(41, "~~ All", "HUB SYSOP");
  Stored joe = Numbered(42, "~~ Joe", "HUB SYSOP", "JOE");
  Stored sysop = Numbered(43, "~~ Sysop", "HUB SYSOP", "HUB SYSOP");
  EXPECT_EQ(board.RecordsFrom(2, 2), StoredMessage(all, text) +
                                         StoredMessage(joe, text) +
                                         StoredMessage(sysop, text));
  // Only the one to ALL is copied: a comment to the sysop, no echo.
  Stored copy = all;
  copy.number = 11;
  copy.status = '~';
  copy.echo = ' ';
  EXPECT_EQ(board.RecordsFrom(0, 2), StoredMessage(copy, text));
  EXPECT_EQ(board.Record(0, 1), testing::BaseHeaderBytes(11, 1, 1));
  EXPECT_EQ(board.IndexEntry(0, 11), Mbf(2));
  // The copy is no new message of the conference for export either way.
  EXPECT_EQ(board.Pointer(0), PtrRecord("Main Boa", "10", "0", "0", "0"));
  EXPECT_NE(r.out.find("Send to MAIN!"), std::string::npos) << r.out;
}

TEST(VeltImport, NetAdminNewsIsCopiedToTheNewsConference) {
  ImportBoard board;
  board.config_ = {"ARCHIVE=EXTERNAL", "NETADMIN=3", "NETNEWS=4"};
  board.WriteMessages(BuildPacket({Named(3, "NET ADMIN", "ALL", "Net news"),
                                   Named(3, "NET ADMIN", "JOE", "Not news"),
                                   Named(3, "SOMEONE", "ALL", "Not news")}));
  ProgramResult r = board.Import();
  std::string text = HostTagged({"Hello there."});
  Stored news = Numbered(1, "Net news", "NET ADMIN");
  EXPECT_EQ(board.Message(3, 2), StoredMessage(news, text));
  Stored copy = news;
  copy.echo = ' ';
  EXPECT_EQ(board.RecordsFrom(4, 2), StoredMessage(copy, text));
  EXPECT_EQ(board.Record(4, 1), testing::BaseHeaderBytes(1, 0, 1));
  EXPECT_EQ(board.IndexEntry(4, 2), Mbf(2));
  EXPECT_EQ(board.Record(3, 1), testing::BaseHeaderBytes(3, 0, 3));
  EXPECT_NE(r.out.find("Send to NETNEWS!"), std::string::npos) << r.out;
}

// `count` messages titled `prefix` and their index from 0 (5 digits), in
// runs of 100 for host conferences 1, 7 and 3 in turn.
namespace resume {

int32_t LifetimeCount(const ImportBoard& board) {
  std::string b = board.Text("MSGCOUNT.BIN");
  if (b.size() < 4) return 0;
  return static_cast<int32_t>(
      static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8 |
      static_cast<uint8_t>(b[2]) << 16 |
      static_cast<uint32_t>(static_cast<uint8_t>(b[3])) << 24);
}

// The journal's newer slot, none when there is none.
std::optional<ImportJournal> ReadJournal(const ImportBoard& board,
                                         uint64_t* sequence) {
  std::string bytes = board.Text("MYHUB.IMJ");
  std::optional<ImportJournal> best;
  for (size_t at = 0; at + kJournalSlot <= bytes.size(); at += kJournalSlot) {
    uint64_t seq = 0;
    auto j = DecodeJournalSlot(std::string_view(bytes).substr(at, kJournalSlot),
                               &seq);
    if (j && (!best || seq > *sequence)) {
      best = j;
      *sequence = seq;
    }
  }
  return best;
}

// Subject -> how often it is stored, over the mapped conferences.
std::map<std::string, int> StoredSubjects(const ImportBoard& board,
                                          int* total) {
  std::map<std::string, int> seen;
  *total = 0;
  for (int conf : {0, 2, 3}) {
    BaseWalk walk = WalkMessageBase(board.Base(conf));
    for (const auto& m : walk.messages) {
      std::string subject = common::Trim(
          board.RecordsFrom(conf, static_cast<int>(m.record)).substr(83, 25));
      if (subject.starts_with("Kill test")) {
        ++seen[subject];
        ++*total;
      }
    }
  }
  return seen;
}

}  // namespace resume

namespace resume {

// The counts a finished conference leaves: its lifetime imported count
// in the pointer file, and the sums of the IMPORT lines of VELT.LOG and of
// the weekday log's conference lines.
int64_t ImportedCount(const ImportBoard& board, int conf) {
  return std::stoll(common::Trim(board.Pointer(conf).substr(15, 7)));
}

int64_t RunLogCount(const ImportBoard& board) {
  int64_t sum = 0;
  for (const std::string& line : SplitTextLines(board.Text("VELT.LOG")))
    if (line.size() > 38 && line.substr(26, 6) == "IMPORT")
      sum += std::stoll(line.substr(33, 5));
  return sum;
}

int64_t WeekdayLogCount(const ImportBoard& board) {
  int64_t sum = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(board.dir().path())) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with("VERBOSE.")) continue;
    for (const std::string& line : SplitTextLines(board.Text(name)))
      if (line.size() > 37 && line.substr(24, 6) == "IMPORT")
        sum += std::stoll(line.substr(31, 6));
  }
  return sum;
}

}  // namespace resume

std::string ThreeConferencePacket(const std::string& prefix, int count) {
  std::vector<PacketMessageParts> messages;
  for (int i = 0; i < count; ++i) {
    char subject[32];
    std::snprintf(subject, sizeof subject, "%s %05d", prefix.c_str(), i);
    messages.push_back(Msg((i / 100) % 3 == 0   ? 1
                           : (i / 100) % 3 == 1 ? 7
                                                : 3,
                           subject));
  }
  return BuildPacket(messages);
}

TEST(VeltImport, AStopSignalEndsTheImportAfterAWholeMessage) {
  // SLOW mode, so that every append takes the base's lock. Runs of 100
  // messages for three conferences, 2400 in all; SIGTERM arrives while a
  // message chosen at random is on the screen.
  const std::string kNodes =
      std::string(53, ' ') + "U  2" + std::string(49, ' ');
  const int kMessages = 2400;
  std::string packet = ThreeConferencePacket("Stop test", kMessages);
  // The board in memory where the system has such a folder: the appends'
  // commits to disk are what takes the time here, not what is tested.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  // A failure names its seed; KILL_TEST_SEED runs those moments again.
  uint32_t seed = std::random_device{}();
  if (const char* fixed = std::getenv("KILL_TEST_SEED"))
    seed = static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
  SCOPED_TRACE("KILL_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 3; ++round) {
    ImportBoard board;
    board.config_ = {"KILLQWK=YES", "NETUSER=NODES.DAT", "NODE=1"};
    board.dir().Write("NODES.DAT", kNodes);
    board.WritePacket(packet);
    int at = 20 + static_cast<int>(random() % 1000);
    char marker[32];
    std::snprintf(marker, sizeof marker, "Stop test %05d", at);
    board.WriteConfig(board.config_);
    board.WritePointers();
    ProgramResult r = blackbox::RunProgramSignalled(
        "velt", {"IMPORT", "MYHUB"}, board.dir().path(),
        blackbox::WithFastClock(), marker, SIGTERM);
    std::string name = "stopped at " + std::to_string(at);
    EXPECT_EQ(r.exitCode, 0) << name;
    EXPECT_NE(r.out.find("(SLOW)"), std::string::npos) << name;
    EXPECT_TRUE(board.dir().Exists("MYHUB.QWK")) << name;
    int stored = 0;
    for (int conf : {0, 2, 3}) {
      std::string base = "MSGS/C" + std::to_string(conf);
      BaseCheck check = testing::CheckBaseFiles(board.dir() / base);
      EXPECT_TRUE(check.clean()) << name << " " << base << "\n" << check.Text();
      std::string header = board.Record(conf, 1);
      EXPECT_EQ(header.substr(16, 6), "      ") << name << " " << base;
      BaseWalk walk = WalkMessageBase(board.Base(conf));
      stored += static_cast<int>(walk.messages.size());
      // Every pointer was at the top, so it follows the messages stored,
      // the conference stopped in included: it was committed.
      ASSERT_TRUE(walk.header) << name;
      EXPECT_EQ(common::Trim(board.Pointer(conf).substr(8, 7)),
                std::to_string(static_cast<int64_t>(walk.header->HighestMsg)))
          << name << " " << base;
    }
    EXPECT_GT(stored, at) << name;
    EXPECT_LT(stored, kMessages) << name;
    if (round > 0) continue;
    // The stopped run logged and counted what it stored; the run that
    // finishes the packet counts only the rest.
    r = board.Import();
    EXPECT_EQ(r.exitCode, 0) << name;
    EXPECT_FALSE(board.dir().Exists("MYHUB.QWK")) << name;
    EXPECT_EQ(resume::LifetimeCount(board), kMessages) << name;
    EXPECT_EQ(resume::RunLogCount(board), kMessages)
        << name << board.Text("VELT.LOG");
    EXPECT_EQ(resume::ImportedCount(board, 0) +
                  resume::ImportedCount(board, 2) +
                  resume::ImportedCount(board, 3),
              kMessages)
        << name;
  }
}

TEST(VeltImport, ExportAfterImportSendsOnlyTheLocalMessages) {
  // Echo Talk holds local messages 1 to 40 and two are imported. From
  // pointer 35 (which stays) the export sends 36 to 40 and passes over the
  // imported ones by their marker; from 40 (which followed them) nothing.
  struct Case {
    const char* pointer;
    std::vector<std::string> sent;
  };
  for (const Case& c :
       {Case{"35",
             {"Local 36", "Local 37", "Local 38", "Local 39", "Local 40"}},
        Case{"40", {}}}) {
    ImportBoard board;
    testing::BaseBuilder echo(1, 1000);
    for (int n = 1; n <= 40; ++n) {
      testing::BuiltMessage m;
      m.number = n;
      m.subject = "Local " + std::to_string(n);
      echo.Add(m);
    }
    echo.Write(board.dir().path() + "/", "MSGS/C2");
    board.pointers_[2] = c.pointer;
    board.config_ = {"ARCHIVE=EXTERNAL"};
    board.WriteMessages(
        BuildPacket({Msg(7, "Imported A"), Msg(7, "Imported B")}));
    board.Import();
    ASSERT_EQ(WalkMessageBase(board.Base(2)).messages.size(), 42u);
    blackbox::RunProgram("velt", {"EXPORT", "MYHUB"}, board.dir().path(),
                         blackbox::WithFastClock());
    std::string msg = board.Text("WORK/MYHUB.MSG");
    std::vector<std::string> sent;
    for (const PacketMessage& m : WalkPacket(std::span<const uint8_t>(
             reinterpret_cast<const uint8_t*>(msg.data()), msg.size())))
      sent.push_back(common::TrimRight(m.header.Subject));
    EXPECT_EQ(sent, c.sent) << c.pointer;
    EXPECT_EQ(board.Pointer(2).substr(8, 7), common::PadLeft("42", 7))
        << c.pointer;
  }
}

TEST(VeltImport, AKilledImportRunAgainStoresEveryMessageOnce) {
  // 2,000 messages in runs of 100 for three conferences. velt is killed
  // (SIGKILL) while a message chosen at random is on the screen, 20 times,
  // each time run again, until the packet is imported to its end.
  const int kMessages = 2000;
  std::string packet = ThreeConferencePacket("Kill test", kMessages);
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  std::mt19937 random(std::random_device{}());
  std::vector<int> moments;
  for (int i = 0; i < 20; ++i)
    moments.push_back(1 + static_cast<int>(random() % (kMessages - 1)));
  std::sort(moments.begin(), moments.end());

  ImportBoard board;
  board.config_ = {"KILLQWK=YES"};
  board.WriteConfig(board.config_);
  board.WritePointers();
  board.WritePacket(packet);
  int32_t lifetimeBefore = resume::LifetimeCount(board);
  int kills = 0;
  for (int at : moments) {
    uint64_t seq = 0;
    std::optional<ImportJournal> j = resume::ReadJournal(board, &seq);
    if (j && j->done >= at) continue;  // passed already
    char marker[32];
    std::snprintf(marker, sizeof marker, "Kill test %05d", at);
    blackbox::RunProgramSignalled("velt", {"IMPORT", "MYHUB"},
                                  board.dir().path(), blackbox::WithFastClock(),
                                  marker, SIGKILL);
    ++kills;
    ASSERT_TRUE(board.dir().Exists("MYHUB.QWK")) << "killed at " << at;
  }
  // A MESSAGES.DAT left in the work directory goes first, its packet in
  // the run after.
  for (int run = 0; run < 3 && board.dir().Exists("MYHUB.QWK"); ++run) {
    ProgramResult last = board.Import();
    EXPECT_EQ(last.exitCode, 0) << last.out;
  }
  EXPECT_FALSE(board.dir().Exists("MYHUB.QWK"));
  EXPECT_FALSE(board.dir().Exists("MYHUB.IMJ"));
  EXPECT_NE(board.ErrorLog().find("Resuming MYHUB.QWK after message "),
            std::string::npos)
      << board.ErrorLog();

  int total = 0;
  std::map<std::string, int> seen = resume::StoredSubjects(board, &total);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kMessages));
  int twice = 0;
  for (const auto& [subject, count] : seen) {
    EXPECT_LE(count, 2) << subject;
    if (count == 2) ++twice;
  }
  // Only a kill between the end of an append and the journal write stores
  // a message again, and only that one.
  EXPECT_LE(twice, kills) << board.ErrorLog();
  for (int conf : {0, 2, 3}) {
    std::string base = "MSGS/C" + std::to_string(conf);
    BaseCheck check = testing::CheckBaseFiles(board.dir() / base);
    EXPECT_TRUE(check.clean()) << base << "\n" << check.Text();
    BaseWalk walk = WalkMessageBase(board.Base(conf));
    ASSERT_TRUE(walk.header);
    EXPECT_EQ(common::Trim(board.Pointer(conf).substr(8, 7)),
              std::to_string(static_cast<int64_t>(walk.header->HighestMsg)))
        << base;
  }
  // The counter counts each message of the packet once: a copy stored
  // again after such a kill takes the place of the uncounted first.
  EXPECT_EQ(resume::LifetimeCount(board) - lifetimeBefore, kMessages);
  EXPECT_EQ(total, kMessages + twice);
}

TEST(VeltImport, AJournalOneMessageBehindStoresThatMessageTwiceAndNoOther) {
  // A crash after an append's header write and before the journal's: the
  // journal is put one message back by hand, as that crash leaves it.
  std::vector<PacketMessageParts> messages;
  for (int i = 0; i < 300; ++i) {
    char subject[32];
    std::snprintf(subject, sizeof subject, "Kill test %05d", i);
    messages.push_back(Msg(i < 150 ? 1 : 7, subject));
  }
  std::string packet = BuildPacket(messages);
  // Killed while a message is on the screen; again, on a fresh board, in
  // the rare case the kill fell after an append and before its journal.
  std::unique_ptr<ImportBoard> fresh;
  std::optional<ImportJournal> j;
  uint64_t seq = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    fresh = std::make_unique<ImportBoard>();
    fresh->config_ = {"KILLQWK=YES"};
    fresh->WriteConfig(fresh->config_);
    fresh->WritePointers();
    fresh->WritePacket(packet);
    blackbox::RunProgramSignalled(
        "velt", {"IMPORT", "MYHUB"}, fresh->dir().path(),
        blackbox::WithFastClock(), "Kill test 00200", SIGKILL);
    j = resume::ReadJournal(*fresh, &seq);
    int whole = 0;
    for (int conf : {0, 2}) {
      BaseWalk walk = WalkMessageBase(fresh->Base(conf));
      for (const auto& m : walk.messages)
        if (walk.header && m.Number() <= walk.header->HighestMsg &&
            m.Number() > (conf == 0 ? 10 : 40))
          ++whole;
    }
    if (j && j->done == whole) break;
  }
  ImportBoard& board = *fresh;
  ASSERT_TRUE(j);
  ASSERT_GT(j->done, 1);
  std::map<std::string, int> seen;
  j->done -= 1;
  std::string slot = EncodeJournalSlot(*j, seq + 1);
  board.dir().Write("MYHUB.IMJ", slot + slot);  // both slots one back
  ProgramResult r = board.Import();
  EXPECT_EQ(r.exitCode, 0);
  int total = 0;
  seen = resume::StoredSubjects(board, &total);
  EXPECT_EQ(seen.size(), 300u);
  EXPECT_EQ(total, 301);
  char again[32];
  std::snprintf(again, sizeof again, "Kill test %05d",
                static_cast<int>(j->done));
  EXPECT_EQ(seen[again], 2);
  std::string resumed =
      "Resuming MYHUB.QWK after message " + std::to_string(j->done) + " of 300";
  EXPECT_NE(board.ErrorLog().find(resumed), std::string::npos)
      << board.ErrorLog();
  EXPECT_NE(r.out.find(resumed), std::string::npos);
  for (int conf : {0, 2}) {
    BaseCheck check = testing::CheckBaseFiles(
        board.dir() / ("MSGS/C" + std::to_string(conf)));
    EXPECT_TRUE(check.clean()) << check.Text();
  }
}

TEST(VeltImport, UnmappedHostConferencesAreReportedWithLinesToPaste) {
  // Host conferences 40, 5 and 12 have no CONVERT= line; CONTROL.DAT
  // names 12 (and the mapped 1). Locals 1 and 4 are free.
  std::string control =
      "The Hub BBS\r\nTown\r\n555-1212\r\nHUB SYSOP\r\n0,MYHUB\r\n"
      "12-25-1993,10:30:00\r\nTHE SYSOP\r\n\r\n0\r\n6\r\n1\r\n"
      "1\r\nMain Board\r\n12\r\nTech Talk\r\nHELLO\r\nNEWS\r\nGOODBYE\r\n";
  ImportBoard board;
  board.WritePacket(BuildPacket({Msg(40), Msg(40), Msg(1), Msg(5), Msg(12),
                                 Msg(12), Msg(12), Msg(40)}),
                    "MYHUB.QWK", false, control);
  ProgramResult r = board.Import();
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::string report = board.Text("MYHUB.UNM");
  ASSERT_GT(report.size(), 80u) << r.out;
  // The date and time the report was written, then the rest byte by byte.
  EXPECT_EQ(report[61], '[');
  EXPECT_EQ(report.substr(64, 1) + report.substr(67, 1) + report[78], "--]");
  report.replace(62, 16, "MM-DD-YYYY HH:MM");
  EXPECT_EQ(report,
            "MYHUB: host conferences that no CONVERT= line maps           "
            "[MM-DD-YYYY HH:MM]\r\n"
            "  Host  Messages  Name in CONTROL.DAT\r\n"
            " -----  --------  ----------------------------------------\r\n"
            "     5         1\r\n"
            "    12         3  Tech Talk\r\n"
            "    40         3\r\n"
            "To import them, take out the \";\" of these lines and paste them "
            "into the host\r\n"
            "configuration:\r\n"
            ";CONVERT=1,5\r\n"
            ";CONVERT=4,12         ; Tech Talk\r\n"
            "; no free local conference for host 40\r\n");
  // ERROR.LOG keeps its line at every change to such a conference.
  std::string log = board.ErrorLog();
  int lines = 0;
  for (size_t at = 0;
       (at = log.find(" needs CONVERT= local#,", at)) != std::string::npos;
       ++at)
    ++lines;
  EXPECT_EQ(lines, 4) << log;

  // A run that meets no such conference leaves the report as it was.
  std::string before = board.Text("MYHUB.UNM");
  board.WritePacket(BuildPacket({Msg(1)}));
  r = board.Import();
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(board.Text("MYHUB.UNM"), before);
}

TEST(VeltImport, AResumedRunCountsWhatTheKilledRunStored) {
  // Two packets; the kill falls in the second conference of the second,
  // after the first packet was imported and counted in MSGCOUNT.BIN. The
  // run that finishes logs and commits what both stored.
  std::vector<PacketMessageParts> first, second;
  for (int i = 0; i < 100; ++i) first.push_back(Msg(1, "First packet"));
  for (int i = 0; i < 300; ++i) {
    char subject[32];
    std::snprintf(subject, sizeof subject, "Kill test %05d", i);
    second.push_back(Msg(i < 150 ? 1 : 7, subject));
  }
  std::unique_ptr<ImportBoard> fresh;
  std::optional<ImportJournal> j;
  // The kill must fall while conference 2 is still being stored: one that
  // a loaded machine lets fall after its last message (the conference
  // closed and logged, the journal not yet marked complete) is tried
  // again.
  auto inConference2 = [&] { return j && j->conference == 2 && j->done < 300; };
  for (int attempt = 0; attempt < 8 && !inConference2(); ++attempt) {
    fresh = std::make_unique<ImportBoard>();
    fresh->config_ = {"KILLQWK=YES"};
    fresh->WriteConfig(fresh->config_);
    fresh->WritePointers();
    fresh->WritePacket(BuildPacket(first), "MYHUB.QWK");
    fresh->WritePacket(BuildPacket(second), "MYHUB.QW0");
    blackbox::RunProgramSignalled(
        "velt", {"IMPORT", "MYHUB"}, fresh->dir().path(),
        blackbox::WithFastClock(), "Kill test 00200", SIGKILL);
    uint64_t seq = 0;
    j = resume::ReadJournal(*fresh, &seq);
  }
  ImportBoard& board = *fresh;
  ASSERT_TRUE(inConference2()) << "never killed in conference 2";
  EXPECT_FALSE(board.dir().Exists("MYHUB.QWK"));
  EXPECT_FALSE(board.dir().Exists("VELT.LOG"));
  // The MESSAGES.DAT the kill left in the work directory goes first, its
  // packet in the run after.
  for (int run = 0; run < 3 && board.dir().Exists("MYHUB.QW0"); ++run) {
    ProgramResult r = board.Import();
    ASSERT_EQ(r.exitCode, 0) << r.out;
  }
  EXPECT_FALSE(board.dir().Exists("MYHUB.QW0"));
  EXPECT_NE(board.ErrorLog().find("Resuming MYHUB.QW0 after message "),
            std::string::npos)
      << board.ErrorLog();

  // Every message of both packets counted once (a message stored twice
  // by a kill after its append is counted once).
  EXPECT_EQ(resume::LifetimeCount(board), 400);
  EXPECT_EQ(resume::ImportedCount(board, 0), 250);
  EXPECT_EQ(resume::ImportedCount(board, 2), 150);
  EXPECT_EQ(resume::RunLogCount(board), 400) << board.Text("VELT.LOG");
  EXPECT_EQ(resume::WeekdayLogCount(board), 400);
}

}  // namespace
}  // namespace velt
