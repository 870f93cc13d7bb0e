// velt IMPORT on a small board, with packets the tests build: the stored
// message records, index entries, base headers and pointers checked byte
// by byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/fields.h"
#include "processor/import/testing/packet_builder.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/stores/testing/base_files.h"
#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::TempDir;
using testing::BoardConf;
using testing::BuildPacket;
using testing::Mbf;
using testing::PacketMessageSpec;
using testing::PtrRecord;

constexpr size_t kRecord = 128;

// 0 and 2 are exchanged with host conferences 1 and 7, 3 with host 3.
const std::vector<BoardConf> kBoard = {
    {"Main Board", 10, 1, true},
    {"Local Chat", 30, 5, false},
    {"Echo Talk", 40, 1, true},
    {"Net Admin", 0, 0, true},
    {"Net News", 0, 0, false},
};

const std::string kHostTag = " \xFE Velt 1.09U: The Hub";

// A message header record as the board keeps it, built here field by
// field.
struct Stored {
  char status = ' ';
  double number = 0;
  int records = 2;
  std::string date = "12-25-93";
  std::string time = "10:30";
  std::string to = "ALL";
  std::string from = "JOE USER";
  std::string subject = "Hello";
  std::string password;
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

class VeltImport : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteBoard(dir_.path() + "/", kBoard);
    dir_.Write("WORK/.keep", "");
    pointers_ = {"10", "-2", "40", "0", "-2"};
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
    for (size_t n = 0; n < kBoard.size(); ++n)
      file += PtrRecord(kBoard[n].name.substr(0, 8), pointers_[n], "0", "0",
                        "0");
    dir_.Write("MYHUB.PTR", file);
  }
  // MESSAGES.DAT left in the work directory: imported as it is.
  void WriteMessages(const std::string& bytes) {
    dir_.Write("WORK/MESSAGES.DAT", bytes);
  }
  // The packet MYHUB.QWK (or another name) with MESSAGES.DAT in it.
  void WritePacket(const std::string& bytes,
                   const std::string& name = "MYHUB.QWK") {
    TempDir staging;
    staging.Write("MESSAGES.DAT", bytes);
    std::string command = "cd '" + staging.path() + "' && zip -q '" +
                          dir_.path() + "/" + name + "' MESSAGES.DAT";
    ASSERT_EQ(std::system(command.c_str()), 0) << "zip is needed";
  }

  ProgramResult Import(const std::vector<std::string>& extra = {}) {
    if (!dir_.Exists("MYHUB.CFG")) WriteConfig();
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
    size_t at = static_cast<size_t>(record - 1) * kRecord;
    return at < base.size() ? base.substr(at, kRecord) : "";
  }
  // The records from `record` on.
  std::string RecordsFrom(int conf, int record) const {
    std::string base = Base(conf);
    size_t at = static_cast<size_t>(record - 1) * kRecord;
    return at < base.size() ? base.substr(at) : "";
  }
  std::string IndexEntry(int conf, int slot) const {
    return dir_.Read("MSGS/C" + std::to_string(conf) + ".ndx")
        .substr(static_cast<size_t>(slot - 1) * 4, 4);
  }
  std::string Pointer(int conf) const {
    return dir_.Read("MYHUB.PTR").substr(static_cast<size_t>(conf) * 40, 40);
  }
  std::string ErrorLog() const {
    return dir_.Exists("ERROR.LOG") ? dir_.Read("ERROR.LOG") : "";
  }

  TempDir dir_;
  std::vector<std::string> pointers_;
};

PacketMessageSpec Msg(int conference, std::string subject = "Hello",
                      std::vector<std::string> lines = {"Hello there."}) {
  PacketMessageSpec m;
  m.conference = conference;
  m.subject = std::move(subject);
  m.lines = std::move(lines);
  return m;
}

TEST_F(VeltImport, StoresTheMessagesOfMappedConferences) {
  PacketMessageSpec a = Msg(1, "First");
  a.status = '-';
  a.password = "SECRET";
  a.netTag = '\0';
  PacketMessageSpec b = Msg(7, "Second", {"A line.", "", " * Origin: far"});
  b.status = '+';
  b.netTag = '*';
  PacketMessageSpec c = Msg(5, "Lost");
  WriteMessages(BuildPacket({a, b, c}));
  ProgramResult r = Import();
  EXPECT_EQ(r.exitCode, 0);
  if (std::getenv("SHOW_OUT")) std::cout << r.out << "\nERR " << r.err << ErrorLog();

  // Conference 0: message 11 after the base's 1 to 10, the host's tag line
  // added below a tear line; "-" is stored as " ".
  Stored s;
  s.number = 11;
  s.subject = "First";
  s.password = "SECRET";
  std::string text = StoredText({"Hello there.", "---", kHostTag});
  s.records = 1 + static_cast<int>(text.size() / kRecord);
  EXPECT_EQ(RecordsFrom(0, 2), StoredHeader(s) + text) << r.out;
  EXPECT_EQ(Record(0, 1), testing::BaseHeaderBytes(11, 1, 1));
  EXPECT_EQ(IndexEntry(0, 11), Mbf(2));
  EXPECT_EQ(IndexEntry(0, 10), std::string(4, '\0'));

  // Conference 2: the message's own tag line kept (it carries one), the
  // empty line dropped and a tear line put in; "+" is stored as "*".
  Stored t;
  t.status = '*';
  t.number = 41;
  t.subject = "Second";
  std::string text2 = StoredText({"A line.", "---", " * Origin: far"});
  t.records = 1 + static_cast<int>(text2.size() / kRecord);
  EXPECT_EQ(RecordsFrom(2, 2), StoredHeader(t) + text2);
  EXPECT_EQ(Record(2, 1), testing::BaseHeaderBytes(41, 1, 1));
  EXPECT_EQ(IndexEntry(2, 41), Mbf(2));

  // Host conference 5 has no local conference.
  EXPECT_NE(ErrorLog().find("MYHUB needs CONVERT= local#, 5 or Conference "
                            "NetStatus"),
            std::string::npos)
      << ErrorLog();
  EXPECT_NE(r.out.find("Need CONVERT= local#, 5  or Conference NetStatus "
                       "not active"),
            std::string::npos)
      << r.out;
  for (int conf : {1, 3, 4}) EXPECT_EQ(Base(conf).size(), kRecord) << conf;
}

}  // namespace
}  // namespace velt
