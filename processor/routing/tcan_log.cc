/*
 * Builds the two kinds of trash-can entry and appends a finished one to the shared log. The
 * builders share one head and only return text, without touching the file, so that an entry can go
 * out in a single append. Import entries go on with the message's lines, export entries end with
 * the head.
 */
#include "processor/routing/tcan_log.h"

#include "common/numbers.h"
#include "processor/core/identity.h"
#include "processor/core/shared_file.h"

namespace velt {

namespace {

constexpr size_t kRuleWidth = 72;

// The rule, the title line and the three header lines both entries open
// with; `subjectLine` is the third of them in full.
std::string EntryHead(std::string_view title, std::string_view to,
                      std::string_view from, std::string subjectLine) {
  std::string head(kRuleWidth, '=');
  head += "\r\n";
  head += std::string(kExeName) + " " + std::string(kVersion) + " " +
          std::string(title) + "\r\n";
  head += "TO: " + std::string(to) + "\r\n";
  head += "FR: " + std::string(from) + "\r\n";
  head += subjectLine + "\r\n";
  return head;
}

}  // namespace

std::string ImportTcanEntry(std::string_view to, std::string_view from,
                            std::string_view subject,
                            const MessageLines& lines) {
  std::string entry =
      EntryHead("TCAN/DUP MESSAGE:", to, from, "SJ: " + std::string(subject));
  entry += std::string(kRuleWidth, '-') + "\r\n";
  // Only empty lines at the end are dropped, those between others stay. If all are empty this
  // reaches 0, and the loop below adds nothing.
  int last = lines.count;
  while (last >= 1 && lines.line[static_cast<size_t>(last)].empty()) --last;
  for (int i = 1; i <= last; ++i) {
    entry += lines.line[static_cast<size_t>(i)];
    entry += "\r\n";
  }
  entry += "\r\n";
  return entry;
}

std::string ExportTcanEntry(std::string_view to, std::string_view from,
                            std::string_view subject,
                            std::string_view conferenceName, double number) {
  // The number text brings its own leading blank, so 1234 follows the conference name after three
  // blanks.
  return EntryHead("TCAN MESSAGE:", to, from,
                   "SB: " + std::string(subject) + "  " +
                       std::string(conferenceName) + "  " +
                       common::NumberText(number) + " ");
}

void AppendTcanLog(Core& core, std::string_view entry) {
  auto log = SharedFile::Open(core, std::string(kTcanLogName),
                              platform::Access::kReadWrite, true);
  // After a failed open there is nothing to append to, and the entry is dropped.
  if (log) log->Append(entry);
}

}  // namespace velt
