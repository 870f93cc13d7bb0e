// The readers of the exchange with the host: the import's walk of a mail
// packet's MESSAGES.DAT, and the export's scan of a message base and its
// index.
#include <string>

#include "converters/testing/fake_host.h"
#include "fuzz/exchange_board.h"
#include "fuzz/memory_board.h"
#include "fuzz/readers.h"
#include "processor/import/packet_walk.h"
#include "processor/pointers/pointer_record.h"
#include "processor/run/run_velt.h"
#include "processor/stores/index_entry.h"

namespace fuzz {

namespace {

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

}  // namespace

void WriteExportBoard(platform::FakeFileSystem& files, const std::string& base,
                      const std::string& index) {
  WriteBoard(files);
  files.Put(BoardBase(0), base);
  files.Put(BoardBase(0) + ".ndx", index);
  files.Put(".\\MYHUB.PTR", StartPointers());
}

void PacketFile(Bytes bytes) {
  const int64_t records = velt::PacketRecords(bytes.size());
  const int64_t end = velt::FindEndRecord(bytes);
  // One below the first message record stands for a packet without messages. `next` then already
  // exceeds `end`, and the closing check holds without a single step of the walk.
  Require(end == velt::kFirstMessageRecord - 1 ||
              (end >= velt::kFirstMessageRecord && end <= records),
          "the end record lies outside the packet");
  velt::PacketWalk walk(bytes);
  // The record where the next message must start. A message at record 5 with 3 blocks fills 5 to
  // 7, so the next one starts at 8; one of the blocks is its header, which leaves 2 of text.
  int64_t next = velt::kFirstMessageRecord;
  size_t count = 0;
  bool stopped = false;
  while (std::optional<velt::PacketMessage> m = walk.Next()) {
    Require(!stopped, "the walk went on past a damaged message");
    // Also bounds the loop: a walk that stopped advancing would break this rule instead of running
    // for ever.
    Require(++count <= static_cast<size_t>(records),
            "the walk met more messages than the packet has records");
    Require(m->record == next, "a message does not follow the one before");
    Require(m->record <= end, "the walk went past the end record");
    if (m->damaged) {
      Require(m->blocks < 1 || m->record + m->blocks - 1 > records,
              "a message that fits is called damaged");
      Require(walk.TextOf(*m).empty(), "a damaged message has text");
      // The loop goes on after a damaged message to see that Next() returns nothing more.
      stopped = true;
      continue;
    }
    Require(m->blocks >= 1 && m->record + m->blocks - 1 <= records,
            "a message runs past the end of the packet");
    Require(walk.TextOf(*m).size() ==
                static_cast<size_t>(m->blocks - 1) * velt::kQwkBlockSize,
            "a message's text is not its text records");
    next = m->record + m->blocks;
  }
  Require(stopped || next > end, "the walk ended before the end record");
  // `count` includes a damaged last message, so WalkPacket has to report that one as well.
  Require(velt::WalkPacket(bytes).size() == count,
          "WalkPacket meets other messages than the walk");
}

// The first byte gives the number of index entries; the index is cut from the bytes after it and
// the base is what remains. Here the index is arbitrary too, so it can point anywhere in the base
// or outside it.
Outcome ExportedBase(Bytes bytes) {
  size_t entries = bytes.empty() ? 0 : bytes[0];
  Bytes rest = bytes.empty() ? bytes : bytes.subspan(1);
  // Short input yields a shorter index, possibly ending inside an entry, and an empty base.
  size_t indexLength = std::min(rest.size(), entries * velt::kIndexEntrySize);
  std::string index(reinterpret_cast<const char*>(rest.data()), indexLength);
  Bytes base = rest.subspan(indexLength);

  converters::testing::FakeHost fake;
  WriteExportBoard(
      fake.files,
      std::string(reinterpret_cast<const char*>(base.data()), base.size()),
      index);
  const std::string ptr = StartPointers();
  Outcome o;
  o.exitCode = velt::RunVelt(fake.host, "EXPORT MYHUB");
  o.runEnded = o.exitCode != 0;
  if (o.runEnded)
    Require(ErrorLogLines(fake.files) > 0,
            "the export ended the run without a line in ERROR.LOG");

  const std::string& after = fake.files.Bytes(".\\MYHUB.PTR");
  // Checked before the slices below, which rely on each pointer record being at its old offset.
  Require(after.size() == ptr.size(), "the pointer file changed its length");
  // Record 1, the second in the file, must keep its bytes whether the export succeeded or ended
  // with an error.
  Require(after.compare(velt::kPointerRecordSize * 1, velt::kPointerRecordSize,
                        ptr, velt::kPointerRecordSize * 1,
                        velt::kPointerRecordSize) == 0,
          "the pointer of a conference not exchanged moved");
  return o;
}

}  // namespace fuzz
