// The lines the import writes about the messages and conferences it
// handles: on the screen, in the all-message log and in the caller log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

inline constexpr std::string_view kMissingMessagesPrefix =
    "Missing MESSAGES.DAT in ";
inline constexpr std::string_view kUnknownPacketText =
    "Unknown packet type or NetStatus not enabled!";
inline constexpr std::string_view kThinkingText = "Thinking...";
inline constexpr std::string_view kUpdateCallerLogText = "Update CALLER.LOG ";

// The fields of a message's display line, as its header holds them.
struct MessageLineFields {
  std::string_view conferenceName;
  int32_t number = 0;  // the number the message is to get
  char status = ' ';
  std::string_view date;
  std::string_view to;
  std::string_view from;
  std::string_view subject;
};

// The conference name cut or padded to 9 (shown in white)...
std::string MessageLineName(const MessageLineFields& f);
// ...and the rest (in cyan): the number right-aligned in 6, the status, a
// blank, the date's first 5 characters, then the first 15 of addressee
// and sender and the first 17 of the subject, each after two blanks.
std::string MessageLineRest(const MessageLineFields& f);
// The same two, appended to `out` (a kept buffer: shown for every
// message, they allocate nothing once it has room).
void AppendMessageLineName(std::string& out, const MessageLineFields& f);
void AppendMessageLineRest(std::string& out, const MessageLineFields& f);
// The all-message log's line: both parts with one more blank between
// them, and CR LF.
std::string AllMessageLogMessageLine(const MessageLineFields& f);

// A finished conference's line: the name in 8, a blank, the count
// right-aligned in 6, " MESSAGES".
std::string ConferenceSummaryLine(std::string_view conferenceName,
                                  int32_t count);

// "Update VERBOSE." and the day name, shown while the weekday log is
// written.
std::string UpdateVerboseText(std::string_view dayName);

// The caller-log entries: a finished conference ("Main Board  : 5
// messages", the name in 12) and, with the verbose caller log, every
// message ("Message Left: Main Board   # 41").
std::string CallerLogConferenceEntry(std::string_view conferenceName,
                                     int32_t count);
std::string CallerLogMessageEntry(std::string_view conferenceName,
                                  int32_t number);

// A host conference that no local conference takes: the error-log line and
// the text shown.
std::string UnmappedConferenceLogText(std::string_view hostId, int host);
std::string UnmappedConferenceScreenText(int host);

// Text from a packet made fit for a screen line: a line feed would end the
// line, so it shows as a blank; every other byte shows as its glyph.
std::string ScreenLineText(std::string_view text);
// The same in place.
void MakeScreenLineText(std::string& text);

// "Resuming MYHUB.QWK after message 412 of 900": a packet a killed run
// left half imported.
std::string ResumingText(std::string_view packet, int64_t done, int64_t total);

// "MYHUB.QWK was imported before: not imported again" (DUPCHECK).
std::string RepeatedPacketText(std::string_view packet);

}  // namespace velt
