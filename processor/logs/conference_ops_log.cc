/*
 * Words the operations log entries and writes them as a conference finishes.
 * LogConferenceOperations raises the run's counters, then adds to the weekday and all-message logs
 * if the daily log is on, and to REP.LOG in either case. The state is shared by the calls of a run
 * and decides which headers still have to go in front of a line.
 */
#include "processor/logs/conference_ops_log.h"

#include "common/template_format.h"

namespace velt {

namespace {

constexpr std::string_view kCrLf = "\r\n";
const std::string kRule(72, '\xC4');

std::string Line(std::string_view text) {
  std::string s(text);
  s += kCrLf;
  return s;
}

std::string Header(std::string_view title, const platform::DateTime& now) {
  // The title brings its own blanks, since the date follows it directly. The empty line sets the
  // header off from what the file already holds.
  return Line("") + Line(kRule) +
         Line(" " + std::string(title) + platform::DateText(now) + " " +
              platform::TimeText(now));
}

}  // namespace

std::string WeekdayLogName(std::string_view dayName) {
  return "VERBOSE." + std::string(dayName);
}

std::string PacketLogName(std::string_view workDir) {
  return std::string(workDir) + "REP.LOG";
}

std::string WeekdayLogHeader(const platform::DateTime& now) {
  return Header("     Conference Operations Log     ", now) + Line(kRule);
}

std::string WeekdayLogLine(const OpsLogSettings& s, std::string_view name,
                           int32_t count, int conf) {
  // A backslash field is as wide as its blanks plus both backslashes, so the name gets 12
  // characters and "General Discussion" becomes "General Disc".
  return Line(common::FormatTemplate(
      "\\      \\ \\          \\ - \\    \\ ######         (Local ###)",
      {s.hostId, std::string(name), s.cmdWord, static_cast<double>(count),
       static_cast<double>(conf)}));
}

std::string AllMessageLogLine(const OpsLogSettings& s, std::string_view name,
                              int32_t count) {
  return Line(common::FormatTemplate(
      "\\          \\ \\     \\ ##### messages (\\      \\)",
      {std::string(name), s.cmdWord, static_cast<double>(count), s.hostId}));
}

std::string PacketLogHeader(const OpsLogSettings& s,
                            const platform::DateTime& now) {
  return Header("       Conference Operations Log       ", now) +
         Line("  Origin: " + s.localOrigin) +
         Line("  Destin: " + s.hostOrigin) + Line(kRule);
}

std::string PacketLogLine(std::string_view name, int32_t count) {
  return Line(
      common::FormatTemplate("\\          \\ ######",
                             {std::string(name), static_cast<double>(count)}));
}

void LogConferenceOperations(const OpsLogSettings& s,
                             const platform::DateTime& now, int conf,
                             std::string_view name, int32_t count,
                             int32_t originated, RunCounters& counters,
                             OpsLogState& state, LogFiles& files,
                             OpenLog* allMessageLog) {
  // Comes before the counters and the state, so an ignored conference leaves no trace in either.
  if (conf < 0) return;
  if (s.cmdWord == "IMPORT") counters.confImported += count;
  if (s.cmdWord == "EXPORT") counters.confExported += count;
  if (originated > 0) counters.confOriginated += originated;

  if (s.dailyLog == 1) {
    std::string entry;
    if (state == 0) {
      entry = WeekdayLogHeader(now);
      state = 1;
    }
    // Header and line go out in a single Append, which keeps them together in a file that others
    // may also write to.
    entry += WeekdayLogLine(s, name, count, conf);
    files.Append(WeekdayLogName(s.dayName), entry);
    if (allMessageLog) allMessageLog->Append(AllMessageLogLine(s, name, count));
  }

  std::string entry;
  // With the daily log off the state goes straight from 0 to 2, so this tests for less than 2, not
  // for 1.
  if (state < 2) {
    entry = PacketLogHeader(s, now);
    state = 2;
  }
  entry += PacketLogLine(name, count);
  files.Append(PacketLogName(s.workDir), entry);
}

}  // namespace velt
