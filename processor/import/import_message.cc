// The handling of one message of a local conference, in the order the
// import's steps run.
#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/identity.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/import/import_lines.h"
#include "processor/import/packet_import.h"
#include "processor/pointers/caller_log.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_files.h"
#include "processor/routing/configuration.h"
#include "processor/routing/routing_copies.h"
#include "processor/routing/routing_marks.h"
#include "processor/routing/tcan_log.h"
#include "processor/routing/text_trash_tests.h"
#include "processor/session/message_tick.h"
#include "processor/session/node_status.h"
#include "processor/session/session.h"
#include "processor/stores/read_base_range.h"
#include "processor/text/flag_display.h"
#include "processor/text/split_text.h"
#include "processor/text/tag_lines.h"

namespace velt {

namespace {

constexpr std::string_view kDuplicateReason = "WHY: imported before (DUPCHECK)";

// The entry with a line naming why, after its subject line.
std::string WithTcanReason(const std::string& entry, std::string_view why) {
  size_t rule = entry.find(std::string(72, '-'));
  if (rule == std::string::npos) return entry;
  return entry.substr(0, rule) + std::string(why) + "\r\n" + entry.substr(rule);
}

bool AnsiAllowed(const ConferenceMaps& maps, int conference) {
  return static_cast<size_t>(conference) < maps.confFlags.size() &&
         (maps.confFlags[static_cast<size_t>(conference)] & CF_ANSI) != 0;
}

}  // namespace

PacketImport::After PacketImport::HandleMessage(PacketMessage& m) {
  Core& core = s_.core;
  Settings& settings = s_.config.settings;
  QwkHeader& h = m.header;

  MessageFlags flags =
      ApplyImportHeaderRules(h.ToField, h.FromField, settings, s_.config.names);
  if (h.Status == '-') h.Status = ' ';
  if (flags.changed) RewriteHeader(m);

  // A message the name lists trashed is never numbered.
  if (!flags.trash) {
    numbers_.Number(settings.speedMode, [&] {
      return ReadBaseRange(core, basePath_, BaseRangeEnd::kHighest);
    });
    JournalConferenceStart();
  }

  MessageLineFields fields{
      conference_.Name(), numbers_.predicted(), h.Status, h.Date,
      h.ToField,          h.FromField,          h.Subject};
  ShowMessageLine(fields);
  if (flags.madeSysop) ShowRoutingMark(core.console, RoutingMark::kMadeSysop);
  if (s_.logs.allMessageLog)
    s_.logs.allMessageLog->Append(AllMessageLogMessageLine(fields));
  if (settings.verboseCallerLog == 1 && s_.files.callerLog)
    AppendCallerLogEntry(
        s_.files, CallerLogMessageEntry(conference_.Name(), fields.number),
        CallerLogForm::kIndented);

  char tagMark = ' ';
  SplitAndTag(m, flags, tagMark);
  int blocks = PackLines(lines_, blocks_);
  if (settings.netUserFile != "NONE")
    CheckOtherNodes(s_.node, settings.speedMode);

  // DUPCHECK: a message seen lately goes the way of a trashed one.
  uint64_t hash = 0;
  bool duplicate = false;
  if (dups_ && !flags.trash) {
    hash = MessageHash(currentLocal_, h.FromField, h.ToField, h.Subject, h.Date,
                       h.Time, lines_);
    duplicate = dups_->Seen(hash);
    if (duplicate) {
      ShowRoutingMark(core.console, RoutingMark::kDuplicate);
      if (TrashAfterNumbering(flags)) numbers_.TakeBack();
    }
  }

  if (flags.trash) {
    if (!duplicate) ShowRoutingMark(core.console, RoutingMark::kTrashCanned);
    std::string entry =
        ImportTcanEntry(h.ToField, h.FromField, h.Subject, lines_);
    if (duplicate) entry = WithTcanReason(entry, kDuplicateReason);
    AppendTcanLog(core, entry);
  } else {
    Store(h, tagMark, blocks);
    if (dups_) dups_->Add(hash);
  }
  // At once: what a crash between the append and this write can store
  // twice is this one message.
  WriteJournal(!flags.trash);
  WindowNewLine(core);
  if (!flags.trash && MessageTick(s_) == Tick::kStop) return After::kStop;
  return After::kGoOn;
}

void PacketImport::RewriteHeader(const PacketMessage& m) {
  // Every byte of the header is kept as read but the names and status
  // the rules changed.
  QwkBlock record{};
  EncodeQwkHeader(m.header, record);
  messages_.WriteRecord(m.record, record);
}

void PacketImport::ShowMessageLine(const MessageLineFields& f) {
  Console& c = s_.core.console;
  c.Locate(s_.core.screenRows - 1, 2);
  c.Colors(kLightGrey, kBlue);
  // The name part is the same for every message of the conference.
  if (lineNameOf_ != currentLocal_) {
    lineName_.clear();
    AppendMessageLineName(lineName_, f);
    MakeScreenLineText(lineName_);
    lineNameOf_ = currentLocal_;
  }
  c.Print(lineName_);
  c.Color(kCyan);
  std::string& line = lineText_;
  line.clear();
  AppendMessageLineRest(line, f);
  MakeScreenLineText(line);
  c.Print(line);
}

void PacketImport::SplitAndTag(const PacketMessage& m, MessageFlags& flags,
                               char& tagMark) {
  Console& c = s_.core.console;
  const Settings& settings = s_.config.settings;
  const ConferenceMaps& maps = s_.config.maps;
  tagMark = TagMarkFromByte(static_cast<uint8_t>(m.header.NetTagFlag));
  TextFlags& textFlags = textFlags_;
  textFlags.clear();
  SplitText(walk_.TextOf(m), AnsiAllowed(maps, currentLocal_), lines_,
            textFlags);
  ShowTextFlags(c, textFlags);

  // Our own message come back from the host: the number it was given goes
  // to the next message (with the pointer, which only stored messages
  // move).
  if (IsReturnedDuplicate(flags, lines_,
                          OwnTagLine(settings, maps, currentLocal_))) {
    ShowRoutingMark(c, RoutingMark::kDuplicate);
    if (TrashAfterNumbering(flags)) numbers_.TakeBack();
  }

  TagOptions options;
  options.tagLine = HostTagLine(settings, maps, currentLocal_);
  options.versionBracket = kVtagBracket;
  options.forceTag = settings.forceTag == 1;
  options.noTag = settings.noTag == 1;
  options.fixZkTags = settings.fixZkTags == 1;
  options.scrambleKey = settings.zkKey;
  // Only the repaired tag lines are counted for the run: a host tag line
  // given to an imported message is no origin of ours, and the lifetime
  // count is MessageTick's.
  TagCounters counters;
  counters.zkTagCount = s_.counters.zkTagCount;
  textFlags.clear();
  ProcessTagLines(lines_, tagMark, options, counters, textFlags);
  ShowTextFlags(c, textFlags);
  s_.counters.zkTagCount = counters.zkTagCount;

  if (HasTrashTag(lines_, settings.tcanTag) && TrashAfterNumbering(flags))
    numbers_.TakeBack();
}

void PacketImport::Store(const QwkHeader& h, char tagMark, int blocks) {
  const Settings& settings = s_.config.settings;
  if (tagMark == ' ') ++s_.counters.taggedCount;
  // Kept from message to message: its texts keep their room.
  MessageToStore& msg = stored_;
  AssignNetworkMessage(
      msg, basePath_, h.FromField, h.ToField, h.Subject,
      std::span<const std::string>(blocks_.data(), static_cast<size_t>(blocks)),
      settings.speedMode, h.Date, h.Time, h.Password);
  msg.status[0] = h.Status;  // one character; '-' made ' ' in HandleMessage
  common::AssignText(msg.originMarker, settings.netTagChar);
  numbers_.Stored(s_.baseWriter.Append(msg));
  CopyToMain(msg, h);
  CopyToNetNews(msg, h);
}

void PacketImport::CopyToMain(const MessageToStore& stored,
                              const QwkHeader& h) {
  const Settings& settings = s_.config.settings;
  if (!IsAdminSubject(stored.subject)) return;
  ErrorTrap& trap = s_.core.trap;
  trap.activityText = kAdminToMainActivity;
  if (QualifiesForMainCopy(currentLocal_, stored.subject, h.ToField,
                           h.FromField, settings)) {
    ShowRoutingMark(s_.core.console, RoutingMark::kSendToMain);
    MessageToStore copy = stored;
    copy.basePath = ReadConference(s_.files, 0).TrimmedPath();
    copy.status = "~";
    copy.echoFlag = " ";
    copy.lockMode = settings.speedMode;
    s_.baseWriter.Append(copy);
  }
  trap.activityText.clear();
}

void PacketImport::CopyToNetNews(const MessageToStore& stored,
                                 const QwkHeader& h) {
  const Settings& settings = s_.config.settings;
  if (!MakesNetNewsCopies(currentLocal_, settings) ||
      settings.netNewsConf >= s_.files.confCount)
    return;
  conftable::ConferenceEntry news =
      ReadConference(s_.files, settings.netNewsConf);
  ErrorTrap& trap = s_.core.trap;
  trap.activityText = NetNewsImportActivity(news.Name(), settings.netNewsConf);
  if (QualifiesForNetNewsCopy(stored.subject, h.ToField, h.FromField,
                              settings)) {
    ShowRoutingMark(s_.core.console, RoutingMark::kSendToNetNews);
    MessageToStore copy = stored;
    copy.basePath = news.TrimmedPath();
    copy.status = " ";
    copy.echoFlag = " ";
    copy.lockMode = settings.speedMode;
    s_.baseWriter.Append(copy);
  }
  trap.activityText.clear();
}

}  // namespace velt
