/*
 * Writes a benchmark board to disk and works out, from the same messages, the bytes a run must
 * leave there. An import gets a packet and empty bases; an export gets its messages stored through
 * the message base writer. The expected bases and indexes are put together here with the record
 * encoders alone, so a mistake in the writer is not copied into the expectation. Message numbers
 * and record positions follow from the order of the messages, so both halves must be given the
 * same list in the same order.
 */
#include "bench/run/board_files.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "common/fields.h"
#include "conftable/conference_entry.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_commands.h"
#include "platform/fakes/fake_environment.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/grid_screen.h"
#include "platform/host.h"
#include "platform/real_files.h"
#include "processor/core/core.h"
#include "processor/pointers/pointer_record.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/message_header.h"
#include "processor/stores/qwk_header.h"
#include "processor/stores/qwk_packet.h"

namespace velt::bench {
namespace {

// The unit of the packet, the reply file and the bases. Block counts below divide by it and round
// down, so message texts must fill whole records.
constexpr size_t kRecord = 128;

// A hub of a kind velt knows ("RoseMail" at position 30).
constexpr std::string_view kProducer =
    "Produced by the MYHUB hub on RoseMail 2.60";

std::string ConferenceName(int n) {
  return n == 0 ? "Main Board"
                : "Echo " + common::PadLeft(std::to_string(n), 2);
}

std::string Bytes(std::span<const uint8_t> b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void Write(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(
      std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays failed, so this test covers the open as well.
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::vector<int> PerConference(const std::vector<BoardMessage>& messages) {
  // Indexed by conference number, with slot 0 for the main conference. A message's conference must
  // lie within 0 to kConferences, because the increment is not range checked.
  std::vector<int> count(kConferences + 1, 0);
  for (const BoardMessage& m : messages) ++count[m.conference];
  return count;
}

std::string EmptyBaseHeader() {
  BaseRecordBytes rec{};
  EncodeMessageBaseHeader(MessageBaseHeader{}, rec);
  return Bytes(rec);
}

// Messages are numbered from 1 without gaps, so the highest number is also the count of active
// ones.
std::string BaseHeader(int messages) {
  MessageBaseHeader h;
  h.HighestMsg = messages;
  h.ActiveMsgs = messages;
  BaseRecordBytes rec{};
  EncodeMessageBaseHeader(h, rec);
  return Bytes(rec);
}

std::string IndexEntryBytes(int64_t record) {
  std::array<uint8_t, kIndexEntrySize> e{};
  EncodeIndexEntry(IndexEntry{static_cast<double>(record)}, e);
  return Bytes(e);
}

std::string ConferenceTable() {
  std::string table;
  for (int n = 0; n <= kConferences; ++n) {
    conftable::EntryBytes rec =
        conftable::EncodeConferenceEntry(conftable::BuildConferenceEntry(
            ConferenceName(n), "MSGS\\C" + std::to_string(n), 0, n > 0, false));
    table.append(rec.begin(), rec.end());
  }
  return table;
}

// Each networked conference has the same number on both sides, as in CONVERT=3,3; the main
// conference gets no line. The NETUSER line goes with the node status file, which WriteBoard
// writes for a SLOW import only.
std::string Configuration(RunKind kind) {
  std::string text =
      "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nWORKDIR=WORK\\\r\n"
      "HOST_TAG= The Hub\r\nTAG= My Board\r\nARCHIVE=EXTERNAL\r\n";
  for (int n = 1; n <= kConferences; ++n)
    text += "CONVERT=" + std::to_string(n) + "," + std::to_string(n) + "\r\n";
  if (kind == RunKind::kImportSlow) text += "NETUSER=USERNET.DAT\r\nNODE=1\r\n";
  return text;
}

std::string PointerFile() {
  std::string file;
  for (int n = 0; n <= kConferences; ++n) {
    PointerRecord r;
    // The field takes 8 characters: "Main Board" is cut to "Main Boa".
    r.ConfName = ConferenceName(n).substr(0, 8);
    r.LastMessage = 0;
    r.ImportedCount = r.ExportedCount = r.OriginCount = 0;
    file += Bytes(EncodePointerRecord(r));
  }
  return file;
}

// Node 1 is this one, free; node 2 has a caller on line.
std::string NodeStatusFile() {
  // Two records of 53 characters, so node 2 starts at offset 53. Its caller's name starts 4
  // characters into the record and the activity text 29.
  return common::PadRight("A 1 ", 53) +
         common::PadRight(
             "U 2 " + common::PadRight("A CALLER", 25) + "Reading mail", 53);
}

std::string PacketHeaderBlock(int conference, const BoardMessage& m,
                              int64_t number, int64_t blocks) {
  QwkHeader h;
  h.Status = ' ';
  h.NumberField = std::to_string(number);
  h.Date = m.date;
  h.Time = m.time;
  h.ToField = m.to;
  h.FromField = m.from;
  h.Subject = m.subject;
  h.SetBlockCount(blocks);
  h.SetConference(static_cast<uint16_t>(conference));
  h.NetTagFlag = m.ownTag ? '*' : ' ';
  QwkBlock b{};
  EncodeQwkHeader(h, b);
  return Bytes(b);
}

// The producer line fills the first record. Message numbers run through the whole packet, not per
// conference, and the block count includes the header: a text of 256 bytes gives 3.
std::string MessagesDat(const std::vector<BoardMessage>& messages) {
  std::string dat = common::PadRight(kProducer, kRecord);
  int64_t number = 0;
  for (const BoardMessage& m : messages) {
    std::string text = PacketText(m);
    dat += PacketHeaderBlock(m.conference, m, ++number,
                             1 + static_cast<int64_t>(text.size() / kRecord));
    dat += text;
  }
  return dat;
}

// The header an imported message must have in its base; `number` counts within its conference.
// RecordCount is one byte and includes this header, so a text may have at most 254 records.
std::string StoredHeader(const BoardMessage& m, int64_t number,
                         size_t textBytes) {
  MessageHeader h;
  h.Status = ' ';
  h.MsgNumber = static_cast<double>(number);
  h.RecordCount = static_cast<uint8_t>(1 + textBytes / kRecord);
  h.Date = m.date;
  h.Time = m.time;
  h.ToField = m.to;
  h.FromField = m.from;
  h.Subject = m.subject;
  h.ActiveFlag = kActiveMessage;
  h.EchoFlag = 'E';
  h.OriginMarker = '@';
  BaseRecordBytes rec{};
  EncodeMessageHeader(h, rec);
  return Bytes(rec);
}

// Unlike the packet's header, this one sets no message number and gives the conference through
// SetReplyConference.
std::string ReplyHeader(const BoardMessage& m, size_t textBytes) {
  QwkHeader h;
  h.Status = ' ';
  h.Date = m.date;
  h.Time = m.time;
  h.ToField = m.to;
  h.FromField = m.from;
  h.Subject = m.subject;
  h.SetReplyConference(static_cast<uint16_t>(m.conference));
  h.SetBlockCount(1 + static_cast<int64_t>(textBytes / kRecord));
  QwkBlock b{};
  EncodeQwkHeader(h, b);
  return Bytes(b);
}

// The local messages, stored through the message base writer as the board
// would hold them: public, echoed, not from this program.
void StoreLocalMessages(const std::string& dir,
                        const std::vector<BoardMessage>& messages) {
  platform::FakeEnvironment env;
  platform::RealFileSystem files(env, dir + "/");
  platform::FakeClock clock;
  platform::FakeKeyboard keyboard;
  platform::GridScreen screen{25};
  platform::FakeCommandRunner commands;
  struct : platform::Streams {
    void Out(std::string_view) override {}
    void Err(std::string_view) override {}
  } streams;
  platform::Host host{files, clock, keyboard, screen, commands, env, streams};
  // Declared after everything the host is built from, so the writer and the Core are destroyed
  // first.
  Core core(host);
  MessageBaseWriter writer(core);
  for (const BoardMessage& m : messages) {
    std::string text = PacketText(m);
    std::vector<std::string> blocks;
    // A text of 384 bytes becomes three blocks of 128.
    for (size_t at = 0; at < text.size(); at += kRecord)
      blocks.push_back(text.substr(at, kRecord));
    MessageToStore s;
    s.subject = m.subject;
    s.addressee = m.to;
    s.sender = m.from;
    s.blocks = blocks;
    s.basePath = "MSGS\\C" + std::to_string(m.conference);
    s.date = m.date;
    s.time = m.time;
    s.status = " ";
    s.echoFlag = "E";
    s.originMarker = " ";
    s.lockMode = kFastMode;
    // Numbers start at 1, so anything lower means the message was not stored. Going on would leave
    // a board that no longer matches the expected files.
    if (writer.Append(s) < 1)
      throw std::runtime_error("a local message was not stored");
  }
  writer.Close();
}

}  // namespace

const char* RunName(RunKind kind) {
  switch (kind) {
    case RunKind::kImportFast:
      return "IMPORT FAST";
    case RunKind::kImportSlow:
      return "IMPORT SLOW";
    case RunKind::kExport:
      return "EXPORT";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::string BasePath(int conference) {
  return "MSGS/C" + std::to_string(conference);
}

void WriteBoard(const std::string& dir, RunKind kind,
                const std::vector<BoardMessage>& messages) {
  std::vector<int> count = PerConference(messages);
  Write(dir + "/VELTCONF", ConferenceTable());
  Write(dir + "/MYHUB.CFG", Configuration(kind));
  Write(dir + "/MYHUB.PTR", PointerFile());
  // Made on its own because an export board puts no file in it, so Write would not create it.
  std::filesystem::create_directories(dir + "/WORK");
  // The bases must exist before StoreLocalMessages appends to them. A conference with 20 messages
  // gets an index of 1020 zeroed entries.
  for (int n = 0; n <= kConferences; ++n) {
    Write(dir + "/" + BasePath(n), EmptyBaseHeader());
    Write(dir + "/" + BasePath(n) + ".NDX",
          std::string((count[n] + kIndexRoom) * kIndexEntrySize, '\0'));
  }
  if (kind == RunKind::kExport) {
    StoreLocalMessages(dir, messages);
    return;
  }
  Write(dir + "/WORK/MESSAGES.DAT", MessagesDat(messages));
  if (kind == RunKind::kImportSlow)
    Write(dir + "/USERNET.DAT", NodeStatusFile());
}

std::vector<ExpectedFile> ExpectedFiles(
    RunKind kind, const std::vector<BoardMessage>& messages) {
  std::vector<int> count = PerConference(messages);
  if (kind == RunKind::kExport) {
    // The reply file opens with the hub's header block; the messages follow in list order,
    // whatever their conference.
    std::string msg = Bytes(ReplyPacketHeader(kHostId));
    for (const BoardMessage& m : messages) {
      std::string text = SentText(m);
      msg += ReplyHeader(m, text.size()) + text;
    }
    return {{"WORK/MYHUB.MSG", std::move(msg), true}};
  }
  std::vector<ExpectedFile> files;
  std::vector<std::string> base(kConferences + 1), index(kConferences + 1);
  std::vector<int64_t> number(kConferences + 1, 0);
  for (const BoardMessage& m : messages) {
    int c = m.conference;
    std::string& b = base[c];
    // The header is written once, with the final count, when a conference's first message comes
    // up.
    if (b.empty()) b = BaseHeader(count[c]);
    std::string& x = index[c];
    if (x.empty()) x = IndexEntryBytes(0);  // entry 1: message 0, none
    // Records are counted from 1 and the position is taken before the message is added. After the
    // one-record header the first message is at record 2; if it has three text records, the next
    // is at 6.
    int64_t record = static_cast<int64_t>(b.size() / kRecord) + 1;
    std::string text = StoredText(m);
    b += StoredHeader(m, ++number[c], text.size()) + text;
    x += IndexEntryBytes(record);
  }
  // Starts at 1: the main conference's base is not among the expected files.
  for (int c = 1; c <= kConferences; ++c) {
    if (base[c].empty()) base[c] = EmptyBaseHeader();
    // Must give the same length as the index in WriteBoard. Unused entries are zeros, and a
    // conference without messages has nothing but zeros.
    index[c].resize((count[c] + kIndexRoom) * kIndexEntrySize, '\0');
    files.push_back({BasePath(c), std::move(base[c]), true});
    files.push_back({BasePath(c) + ".NDX", std::move(index[c])});
  }
  files.push_back({"WORK/MESSAGES.DAT", MessagesDat(messages)});
  return files;
}

std::vector<int> ExpectedPointers(const std::vector<BoardMessage>& messages) {
  std::vector<int> count = PerConference(messages);
  // Bases start empty, so a conference's count is also its last message number. Slot 0 is dropped:
  // counts of 0, 4, 2 for conferences 0 to 2 give 4, 2.
  return std::vector<int>(count.begin() + 1, count.end());
}

}  // namespace velt::bench
