#include "processor/import/import_packet.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/import/import_journal.h"
#include "processor/import/import_lines.h"
#include "processor/import/message_window.h"
#include "processor/import/packet_import.h"
#include "processor/pointers/host_files.h"
#include "processor/routing/configuration.h"
#include "processor/session/session.h"
#include "processor/stores/message_base_writer.h"
#include "processor/stores/qwk_packet.h"
#include "processor/stores/record_window.h"

namespace velt {

namespace {

// MESSAGES.DAT is read a window of this many records (1 MiB) at a time,
// so the import holds the same memory whatever the packet's size.
constexpr int64_t kWindowRecords = 8192;

// MESSAGES.DAT as the walk reads it: through the window, and a message
// too long for the window read whole on its own.
class PacketFile : public RecordSource {
 public:
  explicit PacketFile(SharedFile& file)
      : file_(file),
        window_(kQwkBlockSize, kWindowRecords),
        length_(file.Length()) {
    window_.Attach(&file, PacketRecords(length_));
  }
  int64_t records() const override { return window_.records(); }
  uint64_t byteLength() const override { return length_; }
  size_t ReadBytes(uint64_t offset, std::span<uint8_t> to) override {
    return file_.ReadAt(offset, to);
  }
  std::span<const uint8_t> Get(int64_t first, int64_t count) override {
    // The walks ask for a header and a text a message: while the records
    // the window last took in hold them, they are handed on from there.
    if (first >= heldFirst_ && count <= heldEnd_ - first)
      return std::span<const uint8_t>(held_).subspan(
          static_cast<size_t>(first - heldFirst_) * kQwkBlockSize,
          static_cast<size_t>(count) * kQwkBlockSize);
    return GetAfresh(first, count);
  }

 private:
  // Get of records the window did not last hand over. Apart, so that the
  // walks' usual ask above takes no more than its own few steps.
  [[gnu::noinline]] std::span<const uint8_t> GetAfresh(int64_t first,
                                                       int64_t count) {
    if (count <= window_.windowRecords()) {
      // All the window holds from `first` on: it fills from there exactly
      // when it would for this range alone.
      int64_t whole = std::min(window_.windowRecords(), records() - first + 1);
      held_ = window_.Get(first, std::max(whole, count));
      heldFirst_ = first;
      heldEnd_ =
          held_.empty()
              ? first
              : first + static_cast<int64_t>(held_.size() / kQwkBlockSize);
      return held_.first(
          held_.empty() ? 0 : static_cast<size_t>(count) * kQwkBlockSize);
    }
    long_.assign(static_cast<size_t>(count) * kQwkBlockSize, 0);
    file_.ReadAt(static_cast<uint64_t>(first - 1) * kQwkBlockSize, long_);
    return long_;
  }

  SharedFile& file_;
  RecordWindow window_;
  uint64_t length_;  // as measured at the open
  std::vector<uint8_t> long_;
  // What the window last handed over: records heldFirst_ .. heldEnd_ - 1.
  std::span<const uint8_t> held_;
  int64_t heldFirst_ = 0;
  int64_t heldEnd_ = 0;
};

ImportOutcome KeepPacket() {
  ImportOutcome outcome;
  outcome.keepPacket = true;
  return outcome;
}

}  // namespace

ImportOutcome ImportPacket(Session& s, const ImportRequest& request,
                           int16_t& skiptoConf) {
  Core& core = s.core;
  if (!FileExists(core, request.messagesFile)) {
    std::string text = std::string(kMissingMessagesPrefix) + request.packetName;
    AppendErrorLog(core, text);
    ShowWindowLine(core, kLightRed, text);
    return KeepPacket();
  }
  std::unique_ptr<SharedFile> file = SharedFile::Open(
      core, request.messagesFile, platform::Access::kReadWrite, false);
  if (!file) return KeepPacket();
  PacketFile records(*file);
  if (records.records() < kFirstMessageRecord) return KeepPacket();

  QwkBlock block1;
  std::span<const uint8_t> first = records.Get(1, 1);
  std::copy(first.begin(), first.end(), block1.begin());
  if (!IsKnownPacket(block1,
                     [&] { return FileExists(core, request.netFlagsFile); })) {
    ShowWindowLine(core, kLightCyan, kUnknownPacketText);
    AppendErrorLog(core, kUnknownPacketText);
    return KeepPacket();
  }

  ShowWindowLine(
      core, kLightGrey,
      std::string_view(reinterpret_cast<const char*>(block1.data()), 50));
  ShowWindowLine(core, kYellow, s.config.settings.hostTags[0]);

  const Settings& settings = s.config.settings;
  std::optional<JournalWriter> writer;
  if (settings.importJournal != 0)
    writer.emplace(core, JournalFileName(s.files.pointerFileName));
  else if (FileExists(core, JournalFileName(s.files.pointerFileName)))
    // Kept no more: one left from before must never resume a packet later.
    DeleteFile(core, JournalFileName(s.files.pointerFileName));
  ImportJournal journal;
  journal.packetName = request.packetName;
  journal.messagesSize = records.byteLength();
  // The journal and DUPCHECK's packet entry know the packet by its hash.
  // The hash's pass finds where the messages end: the walk need not again.
  int64_t endRecord = -1;
  if (writer || settings.dupCheck == 1)
    journal.messagesHash = PacketHash(records, &journal.total, &endRecord);
  // MSGCOUNT.BIN holds this count: the run writes it after every packet.
  journal.lifetimeBase = journal.lifetimeNow = s.files.lifetime.count;
  std::optional<ImportJournal> found;
  if (writer) found = writer->Read();
  bool resuming =
      found && found->SamePacket(journal.messagesSize, journal.messagesHash);
  if (resuming) {
    // What the killed run stored and never counted: MSGCOUNT.BIN (written
    // after each packet) for this packet, unless a fatal exit wrote it (it
    // then holds the count the run had reached), and the run's counts,
    // which only the end of a run logs.
    int64_t uncounted = int64_t{found->lifetimeNow} - found->lifetimeBase;
    if (uncounted != 0 && s.files.lifetime.count != found->lifetimeNow)
      s.files.lifetime.count = static_cast<int32_t>(std::clamp<int64_t>(
          s.files.lifetime.count + uncounted, 0, INT32_MAX));
    journal.lifetimeNow = s.files.lifetime.count;
    s.counters.runTotal += found->stored;
    s.counters.taggedCount += found->tagged;
    journal.stored = found->stored;
    journal.tagged = found->tagged;
    journal.done = found->done;
    journal.conference = found->conference;
    journal.host = found->host;
    journal.pointer = found->pointer;
    journal.confCount = found->confCount;
    journal.complete = found->complete;
    journal.pointerAtTop = found->pointerAtTop;
    // A MESSAGES.DAT a killed run left behind is named by its packet.
    if (journal.packetName.empty()) journal.packetName = found->packetName;
    std::string text = ResumingText(
        journal.packetName.empty() ? "MESSAGES.DAT" : journal.packetName,
        journal.done, journal.total);
    ShowWindowLine(core, kYellow, text);
    AppendErrorLog(core, text);
  }
  PacketImport import(s, request, skiptoConf, *file, records, endRecord);
  import.Journal(writer ? &*writer : nullptr, journal, resuming);
  ImportOutcome outcome = import.Run();
  outcome.resumed = resuming || outcome.repeated;
  return outcome;
}

}  // namespace velt
