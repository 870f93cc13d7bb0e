// The syntax of configuration lines: the split into lines, comments, the key
// before the first "=", and the dispatch through the keyword table.
#include <string>
#include <vector>

#include "common/fields.h"
#include "common/numbers.h"
#include "platform/files.h"
#include "processor/core/error_trap.h"
#include "processor/core/shared_file.h"
#include "processor/run/config_keywords.h"
#include "processor/run/config_values.h"
#include "processor/run/host_config.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

// Keys are at least two characters long, so "=" before the third character
// can never follow one.
constexpr size_t kFirstEqualsIndex = 2;

[[noreturn]] void FailLine(Run& run, int code, int lineNumber) {
  // The fatal message names the operation in progress: here the line.
  run.core.trap.activityText =
      run.cfgFile + " line" +
      common::NumberText(static_cast<double>(lineNumber));
  run.core.trap.Fail(code);
}

}  // namespace

void ApplyConfigLine(Run& run, std::string_view line, int lineNumber) {
  if (!line.empty() && line[0] == ';') return;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals < kFirstEqualsIndex) return;

  // Trailing blanks stay part of the key: "SYSOP =" names no keyword.
  std::string key = common::Upper(common::TrimLeft(line.substr(0, equals)));
  int synonym = 0;
  const KeywordRow* row = FindKeyword(key, &synonym);
  if (!row) return;
  try {
    row->apply(run, line.substr(equals + 1), synonym);
  } catch (const ConfigValueFailure& failure) {
    FailLine(run, failure.code, lineNumber);
  }
}

void ApplyConfigText(Run& run, std::string_view bytes) {
  std::vector<std::string> lines = SplitTextLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i)
    ApplyConfigLine(run, lines[i], static_cast<int>(i + 1));
}

}  // namespace velt
