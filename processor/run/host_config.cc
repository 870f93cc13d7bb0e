// Placeholder until the configuration reader lands: the run ends once the
// configuration file has been found.
#include "processor/run/host_config.h"

#include "processor/run/run_end.h"
#include "processor/run/run_state.h"

namespace velt {

void ReadHostConfiguration(Run& run) { throw RunEnd{0}; }

int16_t YesNo(std::string_view value) { return 3; }

}  // namespace velt
