/*
 * Chooses the tag line style while the configuration is read, then builds the final tag lines from
 * it. FinishTagLines must run once, after the last line: a second pass would prefix finished
 * entries again.
 */
#include "processor/run/tag_lines.h"

#include <array>
#include <string>

#include "common/fields.h"
#include "processor/core/identity.h"
#include "processor/run/host_config.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

constexpr size_t kTagLineWidth = 79;

void FinishList(const Run& run, std::array<std::string, 10>& tags) {
  for (size_t i = 0; i < tags.size(); ++i) {
    // Entry 0 is already finished by now, so its copy must skip the prefixing below.
    if (i >= 1 && tags[i].empty()) {
      tags[i] = tags[0];
      continue;
    }
    std::string line = run.config.tagPrefix + tags[i];
    if (run.config.settings.tagMode == 2)
      line += " " + std::string(kVtagBracket);
    // Cutting comes last, so a long text loses its bracket.
    if (line.size() > kTagLineWidth) line.resize(kTagLineWidth);
    tags[i] = line;
  }
}

}  // namespace

void SetTagStyle(Run& run, std::string_view value) {
  run.config.settings.tagMode = YesNo(value);
  if (run.config.settings.tagMode == 0) run.config.tagPrefix = kShortTagPrefix;
  if (run.config.settings.tagMode == 1) run.config.tagPrefix = kLongTagPrefix;
  // Tested after the yes/no values so that ORIGIN has the last word on mode and prefix.
  if (common::Upper(value) == "ORIGIN") {
    run.config.tagPrefix = " * ORIGIN:";
    run.config.settings.tagMode = 2;
  }
}

void FinishTagLines(Run& run) {
  FinishList(run, run.config.settings.localTags);
  FinishList(run, run.config.settings.hostTags);
}

}  // namespace velt
