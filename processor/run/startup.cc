/*
 * Takes a run from its raw command tail to the point where the host configuration file is known.
 * StartUp drives the steps, which pass their results on through the shared Run: the table's size
 * sets the length of the conference maps, the command line gives the host identifier, and that
 * names the configuration file to look for. Help and version requests are answered apart from
 * this, before a Run exists. A step that cannot go on shows why and throws RunEnd with code 0, so
 * later steps can rely on what earlier ones stored.
 */
#include "processor/run/startup.h"

#include <string>

#include "common/fields.h"
#include "common/numbers.h"
#include "conftable/conference_entry.h"
#include "platform/environment.h"
#include "platform/file_probe.h"
#include "processor/core/colours.h"
#include "processor/core/drive_notices.h"
#include "processor/core/error_log.h"
#include "processor/core/identity.h"
#include "processor/core/run_end.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

// An unset variable and one set to nothing both come back empty, so callers need only the one test
// before they fall back.
std::string EnvValue(Run& run, const char* name) {
  return run.core.host.env.Get(name).value_or("");
}

// The words of the command line: the text before the next blank, the rest
// continuing one character after it (so two blanks give an empty word).
std::string NextWord(std::string& rest) {
  size_t blank = rest.find(' ');
  // With no blank left, substr takes the whole rest, and `rest` becomes empty; further calls then
  // give empty words.
  std::string word = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  return word;
}

// The usage screen's lines, in green, and its release line.
constexpr std::string_view kUsageLines[] = {
    " VELT EXPORT HOSTID [ONLY CONF#]",
    " VELT IMPORT HOSTID [ONLY CONF#]|[SKIPTO CONF#]",
    " VELT TOP    HOSTID [ALL|CONF#]",
    " VELT SET    HOSTID CONF# [-]MSG#",
};
constexpr std::string_view kReleasedLine = "  [Released Jan 26 1993]";

}  // namespace

bool AnswerHelpOrVersion(platform::Streams& out, std::string_view commandTail) {
  std::string rest = common::Upper(commandTail);
  bool first = true;
  for (;;) {
    // Runs of blanks are skipped here, unlike in NextWord, so in "  -h" the -h still counts as the
    // first word.
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    size_t end = rest.find(' ', start);
    std::string word = rest.substr(start, end - start);
    rest = end == std::string::npos ? std::string() : rest.substr(end);
    // The short forms count only as the first word, since a later one may be a host identifier:
    // "TOP HELP" is an ordinary command.
    bool help = word == "--HELP" ||
                (first && (word == "-H" || word == "HELP" || word == "/?" ||
                           word == "-?" || word == "?"));
    if (help) {
      std::string text = BannerTitle() + "\n\n";
      for (std::string_view line : kUsageLines)
        text += std::string(line) + "\n";
      text += "\n" + std::string(kReleasedLine) + "\n";
      out.Out(text);
      return true;
    }
    if (word == "--VERSION") {
      out.Out(std::string(kProgName) + " " + std::string(kVersion) + "\n");
      return true;
    }
    first = false;
  }
}

void ProbeScreenRows(Run& run) {
  // Each height the console accepts is kept in screenRows; the first refusal puts the window back
  // to the last accepted one. If 25 and 43 are accepted and 50 is not, screenRows ends as 43.
  for (int rows : {25, 43, 50}) {
    if (!run.core.console.Window(1, rows)) {
      run.core.console.Window(1, run.core.screenRows);
      run.core.console.Colors(kLightGrey, kBlack);
      run.core.console.Clear();
      return;
    }
    run.core.screenRows = rows;
  }
}

void SizeConferenceTable(Run& run) {
  // The variable may name the table or just its directory: "D:\BBS\" becomes "D:\BBS\VELTCONF",
  // while "D:\VC" is taken as the file itself.
  run.confTableName = EnvValue(run, "VELTCONF");
  if (run.confTableName.empty()) {
    run.confTableName = "VELTCONF";
  } else if (common::EndsWithSeparator(run.confTableName)) {
    run.confTableName += "VELTCONF";
  }
  // The error trap is not armed yet, so the probe handles its own failures:
  // any of them gives up. Nothing is created, and only an empty table file
  // itself is deleted: a device, a FIFO or a link stays as it is.
  platform::FileProbe probe;
  platform::Status st = platform::ProbeRegularFile(
      run.core.host.files, run.confTableName,
      [](const platform::Status&) { return false; }, &probe);
  if (!st.ok() || !probe.regular || probe.length == 0) {
    // Absent, not a file, empty, or some other failure (a directory that is
    // not there, a drive that is not mapped): the table cannot be used, so
    // say so now rather than fail later on the first conference.
    bool removed = false;
    if (st.ok() && probe.regular)
      run.core.host.files.RemoveIfEmpty(run.confTableName, &removed);
    ShowBanner(run.core.console);
    ShowMissingTable(run);
  }
  // Reached only with a regular file that is not empty, as ShowMissingTable does not return. The
  // full count is kept beside the clamped one so that WarnTableTooLong can see whether the table
  // was cut.
  run.tableRecords = conftable::ConferenceCount(probe.length);
  run.confCount = common::ClampInt16(run.tableRecords);
}

// Conferences are numbered in 16 bits: a longer table is cut, and the
// operator is told where.
void WarnTableTooLong(Run& run) {
  // The two counts differ only when the clamp took effect: 40000 records give a confCount of
  // 32767, and the last conference used is 32766.
  if (run.tableRecords <= run.confCount) return;
  ShowAndLog(run.core,
             "  " + run.confTableName + " holds" +
                 common::NumberText(static_cast<double>(run.tableRecords)) +
                 " conferences; only conferences 0 to" +
                 common::NumberText(run.confCount - 1) + " are used",
             kYellow);
}

void ParseCommandLine(Run& run) {
  // The padding supplies a dot for each word not typed, so "TOP MYHUB" splits into TOP, MYHUB, "."
  // and ".". The tests below read a dot as "not given".
  std::string rest = run.cmdLine + " . . . ";
  std::string command = NextWord(rest);
  run.hostId = NextWord(rest);
  std::string first = NextWord(rest);
  std::string second = NextWord(rest);

  run.targetConf = -1;
  // Without a host identifier the command is cleared, which matches no branch below and so ends in
  // the usage screen.
  if (run.hostId == ".") {
    command.clear();
    first.clear();
  }
  if (command == "TOP" && first != ".") {
    run.targetConf = common::ClampInt16(common::ParseInteger(first));
    run.targetText = common::TypedNumberText(first);
  }
  if (command == "SET") {
    // SET needs a conference and a message number; "SET MYHUB 5" lacks the second and ends in the
    // usage screen as well.
    if (second == ".") command.clear();
    if (first != ".") {
      run.targetConf = common::ClampInt16(common::ParseInteger(first));
      run.targetText = common::TypedNumberText(first);
    }
    if (second != ".") run.setMsgNum = common::ParseNumber(second);
  }
  run.onlyConf = -1;
  run.skiptoConf = -1;
  // SCAN and INSERT are other names for EXPORT and IMPORT. cmdWord gets the one settled name,
  // while commandWords keeps the word as typed.
  if (command == "EXPORT" || command == "SCAN") {
    run.cmdWord = "EXPORT";
    if (first == "ONLY")
      run.onlyConf = common::ClampInt16(common::ParseInteger(second));
  } else if (command == "IMPORT" || command == "INSERT") {
    run.cmdWord = "IMPORT";
    if (first == "ONLY")
      run.onlyConf = common::ClampInt16(common::ParseInteger(second));
    if (first == "SKIP" || first == "SKIPTO")
      run.skiptoConf = common::ClampInt16(common::ParseInteger(second));
  } else if (command == "TOP" || command == "SET") {
    run.cmdWord = command;
  } else {
    ShowBanner(run.core.console);
    ShowUsage(run);
  }
  run.commandWords = command + " " + run.hostId + " " + first + " " + second;
}

void ShowCommandLine(Run& run) {
  run.core.console.Colors(kLightGrey, kBlack);
  ShowBanner(run.core.console);
  run.core.console.Locate(7, 1);
  run.core.console.PrintLine();
  run.core.console.PrintLine("Commandline: " + run.commandWords);
  run.core.console.PrintLine();
}

void FindHostConfiguration(Run& run) {
  Console& c = run.core.console;
  c.Color(kLightGreen);
  c.Print("Looking for VELT= environment");
  // VELT wins over KESTREL, and the current directory serves when both are empty. The closing
  // separator is needed because the names below are joined on without one.
  run.cfgDir = EnvValue(run, "VELT");
  if (run.cfgDir.empty()) run.cfgDir = EnvValue(run, "KESTREL");
  if (run.cfgDir.empty()) run.cfgDir = ".\\";
  if (!common::EndsWithSeparator(run.cfgDir)) run.cfgDir += "\\";
  c.ShowInfoLine(run.cfgDir);

  c.Color(kLightGreen);
  c.Print("Reading " + run.hostId + " HOST Configuration  ");
  // The first file found wins: the host's own before the shared KESTREL.CFG, and for each the
  // current directory before cfgDir. With MYHUB and "C:\VELT\" the second name tried is
  // "C:\VELT\MYHUB.CFG".
  const std::string candidates[] = {".\\" + run.hostId + ".CFG",
                                    run.cfgDir + run.hostId + ".CFG",
                                    "KESTREL.CFG", run.cfgDir + "KESTREL.CFG"};
  for (const std::string& name : candidates) {
    if (FileExists(run.core, name)) {
      run.cfgFile = name;
      c.ShowInfoLine(run.cfgFile);
      return;
    }
  }
  // Reached only when no candidate exists, so cfgFile is set whenever this function returns.
  ShowAndLog(run.core, run.hostId + ".CFG file does not exist!  Aborted!",
             kLightRed);
  throw RunEnd{0};
}

void ShowUsage(Run& run) {
  Console& c = run.core.console;
  // Nothing is cleared here, so the banner the caller has just drawn stays above the usage lines.
  c.Window(1, 25);
  c.Locate(7, 1);
  c.Color(kGreen);
  for (std::string_view line : kUsageLines) c.PrintLine(line);
  c.PrintLine();
  c.Colors(kLightRed, kBlack);
  c.PrintLine(kReleasedLine);
  throw RunEnd{0};
}

void ShowMissingTable(Run& run) {
  Console& c = run.core.console;
  c.Colors(kBlack, kLightGrey);
  c.Window(6, run.core.screenRows);
  c.Clear();
  c.Locate(8, 8);
  c.Print(
      "WARNING!  Could not find .\\VELTCONF file or VELTCONF= environment!");
  c.Locate(10, 11);
  c.Print("See MKDOOR.EXE, MKBOARD.EXE, and DOCs for more information");
  c.Colors(kLightGrey, kBlack);
  // A table named on a drive without its variable: say which one to set.
  TellDriveNotices(run.core);
  throw RunEnd{0};
}

void StartUp(Run& run, std::string_view commandTail) {
  ProbeScreenRows(run);
  SizeConferenceTable(run);
  // Upper-casing here lets ParseCommandLine compare with capitals alone. Leading blanks must go,
  // or NextWord would return an empty command.
  run.cmdLine = common::Upper(common::TrimLeft(commandTail));
  // One entry more than there are conferences, so index confCount is in range too: 3 conferences
  // give entries 0 to 3. This must follow SizeConferenceTable, which sets the count.
  size_t tables = static_cast<size_t>(run.confCount) + 1;
  run.config.maps.confMap.assign(tables, -1);
  run.config.maps.confTagIdx.assign(tables, 0);
  run.config.maps.confFlags.assign(tables, 0);
  ParseCommandLine(run);
  ShowCommandLine(run);
  // Comes after the parse, so a run that ends in the usage screen does not give this warning.
  WarnTableTooLong(run);
  FindHostConfiguration(run);
}

}  // namespace velt
