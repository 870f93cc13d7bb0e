#include "processor/import/import_packet.h"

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

namespace velt {

namespace {

// MESSAGES.DAT is read whole, a large piece at a time.
constexpr size_t kReadChunk = size_t{1} << 20;

std::vector<uint8_t> ReadAll(SharedFile& file) {
  std::vector<uint8_t> bytes;
  uint64_t length = file.Length();
  for (uint64_t at = 0;;) {
    size_t want = kReadChunk;
    if (length > at && length - at < want) want = length - at;
    bytes.resize(at + want);
    size_t got = file.ReadAt(
        at, std::span<uint8_t>(bytes.data() + static_cast<size_t>(at), want));
    at += got;
    if (got < want) {
      bytes.resize(at);
      return bytes;
    }
  }
}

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
  std::vector<uint8_t> bytes = ReadAll(*file);
  if (PacketRecords(bytes.size()) < kFirstMessageRecord) return KeepPacket();

  std::span<const uint8_t, kQwkBlockSize> block1(bytes.data(), kQwkBlockSize);
  if (!IsKnownPacket(block1,
                     [&] { return FileExists(core, request.netFlagsFile); })) {
    ShowWindowLine(core, kLightCyan, kUnknownPacketText);
    AppendErrorLog(core, kUnknownPacketText);
    return KeepPacket();
  }

  ShowWindowLine(
      core, kLightGrey,
      std::string_view(reinterpret_cast<const char*>(bytes.data()), 50));
  ShowWindowLine(core, kYellow, s.config.settings.hostTags[0]);

  JournalWriter writer(core, JournalFileName(s.files.pointerFileName),
                       s.config.settings.speedMode < kFastMode);
  ImportJournal journal;
  journal.packetName = request.packetName;
  journal.messagesSize = bytes.size();
  journal.messagesHash = PacketHash(bytes, &journal.total);
  journal.lifetimeBase = s.files.lifetime.count - s.counters.runTotal;
  std::optional<ImportJournal> found = writer.Read();
  bool resuming =
      found && found->SamePacket(journal.messagesSize, journal.messagesHash);
  if (resuming) {
    // The killed run never wrote the lifetime counter.
    if (s.files.lifetime.count - s.counters.runTotal == found->lifetimeBase) {
      s.files.lifetime.count += found->lifetimeNow - found->lifetimeBase;
      journal.lifetimeBase = found->lifetimeBase;
    }
    journal.done = found->done;
    journal.conference = found->conference;
    journal.pointer = found->pointer;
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
  PacketImport import(s, request, skiptoConf, *file, bytes);
  import.Journal(&writer, journal, resuming);
  ImportOutcome outcome = import.Run();
  outcome.resumed = resuming || outcome.repeated;
  return outcome;
}

}  // namespace velt
