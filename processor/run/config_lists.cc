/*
 * Stores the values of list keywords in run.config: name changes as pairs in two parallel lists,
 * conference switches as bits in confFlags.
 */
#include "processor/run/config_lists.h"

#include <string>
#include <utility>

#include "common/fields.h"
#include "platform/files.h"
#include "processor/routing/settings.h"

namespace velt {

void AddNameChange(Run& run, std::string_view value) {
  std::string v = common::TrimLeft(common::Upper(value));
  bool twoWay = !v.empty() && v[0] == '*';
  if (twoWay) v.erase(0, 1);
  size_t comma = v.find(',');
  if (comma == std::string::npos)
    throw ConfigValueFailure{platform::kInvalidArgument};
  std::string first = common::TrimRight(v.substr(0, comma));
  std::string second = common::Trim(v.substr(comma + 1));
  // With "*JD,JOHN DOE" an import replaces JD by JOHN DOE, and an export replaces JOHN DOE by JD.
  if (twoWay && run.cmdWord == "EXPORT") std::swap(first, second);

  // Only nameFrom hands out the slot. Copying its count keeps both lists parallel, so one index
  // belongs to one pair even when a full list reuses its last slot.
  size_t slot = static_cast<size_t>(run.config.names.nameFrom.NextSlot());
  run.config.names.nameTo.count = run.config.names.nameFrom.count;
  run.config.names.nameFrom.names[slot] = common::PadRight(first, 25);
  run.config.names.nameTo.names[slot] = common::PadRight(second, 25);
}

void FlagListedConferences(Run& run, std::string_view value, int16_t bit) {
  for (int16_t conf : ListedConferences(value, run.confCount))
    run.config.maps.confFlags[static_cast<size_t>(conf)] |= bit;
}

void FlagAnsiConferences(Run& run, std::string_view value) {
  if (value.substr(0, 3) != "ALL") {
    FlagListedConferences(run, value, CF_ANSI);
    return;
  }
  for (int conf = 0; conf < run.confCount; ++conf)
    run.config.maps.confFlags[static_cast<size_t>(conf)] |= CF_ANSI;
}

}  // namespace velt
