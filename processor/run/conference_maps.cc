#include "processor/run/conference_maps.h"

#include <string>

#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/run_end.h"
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
    // Shown as typed: a number past what can be held would read as another.
    ShowAndLog(run.core,
               "Conference number too high! -" + common::TypedNumberText(value),
               kYellow);
    throw RunEnd{0};
  }
  auto l = static_cast<size_t>(local);
  run.config.maps.confMap[l] = host;
  if (local > run.config.maps.maxLocal)
    run.config.maps.maxLocal = static_cast<int16_t>(local);
  if (host > run.config.maps.maxHost) run.config.maps.maxHost = host;

  if (tag > 9 || tag < 0) tag = 0;
  run.config.maps.confTagIdx[l] = static_cast<int16_t>(tag);
}

void BuildConferenceMaps(Run& run) {
  run.config.maps.hostMap.assign(
      static_cast<size_t>(run.config.maps.maxHost) + 1, -1);
  for (int l = 0; l <= run.config.maps.maxLocal; ++l) {
    int16_t h = run.config.maps.confMap[static_cast<size_t>(l)];
    if (h >= 0 && h <= run.config.maps.maxHost)
      run.config.maps.hostMap[static_cast<size_t>(h)] = static_cast<int16_t>(l);
  }

  // Entry 0 of each copy stays 0; only entries 1 upward are saved.
  run.config.maps.confMapSaved.assign(
      static_cast<size_t>(run.config.maps.maxLocal) + 1, 0);
  for (int l = 1; l <= run.config.maps.maxLocal; ++l)
    run.config.maps.confMapSaved[static_cast<size_t>(l)] =
        run.config.maps.confMap[static_cast<size_t>(l)];
  run.config.maps.hostMapSaved.assign(
      static_cast<size_t>(run.config.maps.maxHost) + 1, 0);
  for (int h = 1; h <= run.config.maps.maxHost; ++h)
    run.config.maps.hostMapSaved[static_cast<size_t>(h)] =
        run.config.maps.hostMap[static_cast<size_t>(h)];
}

}  // namespace velt
