// The host configuration as its reader leaves it: the settings, the
// conference maps and the name lists that export and import share.
#pragma once

#include <string>

#include "processor/core/identity.h"
#include "processor/routing/conference_maps.h"
#include "processor/routing/name_lists.h"
#include "processor/routing/settings.h"

namespace velt {

struct Configuration {
  Settings settings;
  ConferenceMaps maps;
  NameLists names;
  // The tag line prefix in force (VTAG); the tag lines get it when the
  // whole file has been read.
  std::string tagPrefix = std::string(kLongTagPrefix);
};

}  // namespace velt
