/*
 * Carries one check from the command line to the exit status. The configuration is read whole and
 * the conference table is read after it; both go into a ConfigCheckInput for CheckConfiguration,
 * and the problems it returns become one text report. An unreadable configuration ends the run
 * with kExitTrouble, as nothing is left to check. An unreadable table only counts as one more
 * problem, and the checks that can do without it still run.
 */
#include "utilities/cfgcheck/cfgcheck_tool.h"

#include <algorithm>

#include "common/fields.h"
#include "common/numbers.h"
#include "platform/cp437.h"
#include "utilities/cfgcheck/config_check.h"
#include "utilities/shared/conference_table.h"
#include "utilities/shared/tool_args.h"
#include "utilities/shared/tool_files.h"

namespace utility {

namespace {

constexpr const char* kTool = "velt-cfgcheck";
constexpr const char* kHelp =
    "Usage: velt-cfgcheck [--table VELTCONF] CONFIG\n"
    "\n"
    "Checks a host configuration the way velt will read it, before the\n"
    "first run with it. Run it in the folder velt runs in, with the same\n"
    "DOSDRIVE_x, VELTCONF, QWORKDIR, TEMP and TMP variables. It changes no\n"
    "file and runs no RUN= command.\n"
    "\n"
    "  CONFIG         the host configuration (HOSTID.CFG or KESTREL.CFG), a\n"
    "                 DOS name or a Linux path\n"
    "  --table NAME   the conference table; by default the one velt finds:\n"
    "                 the file VELTCONF names (a folder when it ends in \\ or\n"
    "                 /), else VELTCONF in the current folder\n"
    "  --help         show this text\n"
    "\n"
    "It names, with their line numbers:\n"
    "  - every line velt does not recognise, with the nearest keyword, and\n"
    "    a blank before \"=\" where that is the cause\n"
    "  - values velt takes otherwise than written: NODE outside 0-99,\n"
    "    NETADMIN and NETNEWS outside the table, tag lines outside 0-9,\n"
    "    conference lists, yes/no values, NAME_CHANGE without a comma,\n"
    "    a ZKKEY that is not 144 hexadecimal digits, full name lists\n"
    "  - CONVERT lines naming conferences that VELTCONF lacks\n"
    "  - a missing SYSOP= or HOSTSYSOP=\n"
    "  - drive letters whose DOSDRIVE_x variable is not set\n"
    "  - message bases (and their .ndx indexes) of the exchanged, NETADMIN\n"
    "    and NETNEWS conferences that do not exist\n"
    "  - the work, QWK and reply packet folders when they are no folders,\n"
    "    and a NETUSER file that does not exist\n"
    "\n"
    "Exit status: 0 nothing found, 1 problems found, 2 the configuration\n"
    "cannot be read or the command line is wrong.\n";

}  // namespace

int RunCfgcheck(ToolHost& host, const std::vector<std::string>& words) {
  ToolArgs args;
  // A value here is the exit status of a run that is already over, so it is passed on unchanged.
  // Only an empty result goes on to the operand below.
  if (std::optional<int> end = StartTool(
          host,
          {kTool, kHelp, {}, {"--table"}, 1, "name one host configuration"},
          words, &args))
    return *end;
  const std::string& cfg = args.operands[0];
  // The name as given opens the file; the copy that went through HarmlessText is the one the
  // report shows.
  std::string cfgShown = platform::HarmlessText(cfg);
  ConfigCheckInput input;
  platform::Status st = ReadWholeFile(host.files, cfg, &input.configText);
  if (!st.ok()) {
    ToolError(host, kTool, cfg + ": " + FailureText(st));
    return kExitTrouble;
  }

  std::string tableName = TableName(host, args.Value("--table"));
  std::string tableShown = platform::HarmlessText(tableName);
  std::string tableProblem;
  // On failure the table stays empty and tableProblem holds the reason, which the report shows
  // below.
  input.table = ReadTable(host, tableName, &tableProblem);

  std::string out =
      "Checking " + cfgShown + " with the conference table " + tableShown;
  if (input.table)
    out += " (" + std::to_string(input.table->size()) +
           (input.table->size() == 1 ? " conference)" : " conferences)");
  out += "\n";
  size_t count = 0;
  if (!input.table) {
    out += tableShown + ": " + platform::HarmlessText(tableProblem) + "\n";
    ++count;
  }
  for (const ConfigProblem& p : CheckConfiguration(host, input)) {
    out += cfgShown +
           (p.line > 0 ? " line " + std::to_string(p.line) + ": " : ": ") +
           p.text + "\n";
    ++count;
  }
  out += count == 0
             ? "No problems found.\n"
             : std::to_string(count) +
                   (count == 1 ? " problem found.\n" : " problems found.\n");
  host.streams.Out(out);
  // The table's own failure is in the count, so a configuration without any other problem still
  // ends with kExitFindings when its table could not be read.
  return count == 0 ? kExitClean : kExitFindings;
}

}  // namespace utility
