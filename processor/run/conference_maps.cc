#include "processor/run/conference_maps.h"

#include <string>

#include "common/numbers.h"
#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/run/run_end.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

// The number right after the first `mark`, or `otherwise` without one.
int64_t NumberAfter(std::string_view value, char mark, int64_t otherwise) {
  size_t at = value.find(mark);
  if (at == std::string_view::npos) return otherwise;
  return common::ParseInteger(value.substr(at + 1));
}

}  // namespace

void MapConference(Run& run, std::string_view value) {
  int64_t local = common::ParseInteger(value);
  int16_t host = common::ClampInt16(NumberAfter(value, ',', local));
  int64_t tag = NumberAfter(value, ':', 0);

  // A negative number would index before the start of the maps: it stops
  // the run like one that is too high.
  if (local > run.confCount || local < 0) {
    ShowAndLog(run,
               "Conference number too high! -" +
                   common::NumberText(static_cast<double>(local)),
               kYellow);
    throw RunEnd{0};
  }
  auto l = static_cast<size_t>(local);
  run.confMap[l] = host;
  if (local > run.maxLocal) run.maxLocal = static_cast<int16_t>(local);
  if (host > run.maxHost) run.maxHost = host;

  if (tag > 9 || tag < 0) tag = 0;
  run.confTagIdx[l] = static_cast<int16_t>(tag);
}

void BuildConferenceMaps(Run& run) {
  run.hostMap.assign(static_cast<size_t>(run.maxHost) + 1, -1);
  for (int l = 0; l <= run.maxLocal; ++l) {
    int16_t h = run.confMap[static_cast<size_t>(l)];
    if (h >= 0 && h <= run.maxHost)
      run.hostMap[static_cast<size_t>(h)] = static_cast<int16_t>(l);
  }

  // Entry 0 of each copy stays 0; only entries 1 upward are saved.
  run.confMapSaved.assign(static_cast<size_t>(run.maxLocal) + 1, 0);
  for (int l = 1; l <= run.maxLocal; ++l)
    run.confMapSaved[static_cast<size_t>(l)] =
        run.confMap[static_cast<size_t>(l)];
  run.hostMapSaved.assign(static_cast<size_t>(run.maxHost) + 1, 0);
  for (int h = 1; h <= run.maxHost; ++h)
    run.hostMapSaved[static_cast<size_t>(h)] =
        run.hostMap[static_cast<size_t>(h)];
}

}  // namespace velt
