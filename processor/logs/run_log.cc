/*
 * Words the run log's header and its line for a run, leaving the writing to the caller. The header
 * is made of fixed-width records, while the run's line is filled from the counters through a
 * template.
 */
#include "processor/logs/run_log.h"

#include "common/fields.h"
#include "common/template_format.h"

namespace velt {

namespace {

std::string Record(std::string_view text) {
  // 68 characters and CR LF make the 70 bytes of a header record.
  return common::PadRight(text, kRunLogTextWidth) + "\r\n";
}

}  // namespace

std::string RunLogHeader(std::string_view exeName, std::string_view version) {
  const std::string rule(kRunLogTextWidth, '\xC4');
  return Record("    " + std::string(exeName) + " " + std::string(version) +
                " LOG:") +
         Record(rule) +
         Record(
             "  Date    Time   System *   Op   Count Tagged NoTag Sysop "
             "Skipped") +
         Record(rule);
}

std::string RunLogLine(const platform::DateTime& now, std::string_view hostId,
                       std::string_view netTagChar, std::string_view cmdWord,
                       const RunCounters& counters) {
  // The empty string tells the caller that there is nothing to append.
  if (counters.runTotal <= 0) return {};
  auto n = [](int64_t v) { return static_cast<double>(v); };
  // The values must stay in the order of the template's fields. NoTag is derived: 50 messages with
  // 42 tagged give 8.
  return common::FormatTemplate(
             "\\      \\ \\   \\  \\      \\! \\    \\ #####  ##### ##### "
             "##### #####",
             {platform::ShortDateText(now), platform::ShortTimeText(now),
              std::string(hostId), std::string(netTagChar),
              std::string(cmdWord), n(counters.runTotal),
              n(counters.taggedCount),
              n(int64_t{counters.runTotal} - counters.taggedCount),
              n(counters.sysopCount), n(counters.skippedCount)}) +
         "\r\n";
}

}  // namespace velt
