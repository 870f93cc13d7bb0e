/*
 * Builds the texts the import shows and logs, each from its arguments alone: nothing is printed or
 * written here, and no state is kept between calls. A message's line is made in two parts by the
 * Append functions, and the string-returning forms and the all-message log's line go through them,
 * so screen and log share one layout. No builder here calls MakeScreenLineText; the caller does
 * that for text going to the screen.
 */
#include "processor/import/import_lines.h"

#include "common/numbers.h"
#include "common/template_format.h"
#include "processor/text/message_line.h"

namespace velt {

namespace {

using common::FormatTemplate;

// A string_view cannot be joined to a literal with +, so it is copied first.
std::string Text(std::string_view s) { return std::string(s); }

}  // namespace

std::string MessageLineName(const MessageLineFields& f) {
  std::string out;
  AppendMessageLineName(out, f);
  return out;
}

std::string MessageLineRest(const MessageLineFields& f) {
  std::string out;
  AppendMessageLineRest(out, f);
  return out;
}

void AppendMessageLineName(std::string& out, const MessageLineFields& f) {
  // The second argument is a string_view, not the fields, so this calls the overload from
  // message_line.h and not itself.
  velt::AppendMessageLineName(out, f.conferenceName);
}

void AppendMessageLineRest(std::string& out, const MessageLineFields& f) {
  AppendMessageLineFields(out, f.number, f.status, f.date, f.to, f.from,
                          f.subject);
}

std::string AllMessageLogMessageLine(const MessageLineFields& f) {
  return MessageLineName(f) + " " + MessageLineRest(f) + "\r\n";
}

std::string ConferenceSummaryLine(std::string_view conferenceName,
                                  int32_t count) {
  // Each doubled backslash is one character: with the six blanks between them they span the name's
  // 8 columns. A double holds every int32_t exactly.
  return FormatTemplate("\\      \\ ###### MESSAGES",
                        {conferenceName, static_cast<double>(count)});
}

std::string UpdateVerboseText(std::string_view dayName) {
  return "Update VERBOSE." + Text(dayName);
}

std::string CallerLogConferenceEntry(std::string_view conferenceName,
                                     int32_t count) {
  // Two backslashes and ten blanks make the 12 columns.
  return FormatTemplate("\\          \\", {conferenceName}) + ":" +
         common::NumberText(count) + " messages";
}

std::string CallerLogMessageEntry(std::string_view conferenceName,
                                  int32_t number) {
  return "Message Left: " + Text(conferenceName) + " #" +
         common::NumberText(number);
}

std::string UnmappedConferenceLogText(std::string_view hostId, int host) {
  return Text(hostId) + " needs CONVERT= local#," + common::NumberText(host) +
         " or Conference NetStatus";
}

std::string UnmappedConferenceScreenText(int host) {
  return "Need CONVERT= local#," + common::NumberText(host) +
         "  or Conference NetStatus not active";
}

std::string ScreenLineText(std::string_view text) {
  std::string out(text);
  MakeScreenLineText(out);
  return out;
}

// One byte replaces one byte, so the column widths already laid out still hold.
void MakeScreenLineText(std::string& text) {
  // Searched for, not compared byte by byte: a line feed is rare.
  for (size_t i = text.find('\n'); i != std::string::npos;
       i = text.find('\n', i + 1))
    text[i] = ' ';
}

// `done` counts messages walked past, so it can exceed the number stored.
std::string ResumingText(std::string_view packet, int64_t done, int64_t total) {
  return "Resuming " + std::string(packet) + " after message " +
         std::to_string(done) + " of " + std::to_string(total);
}

std::string RepeatedPacketText(std::string_view packet) {
  return std::string(packet) + " was imported before: not imported again";
}

}  // namespace velt
