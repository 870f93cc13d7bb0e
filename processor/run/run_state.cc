/*
 * Gives the run-wide state its constructor, bound to one host, and its destructor.
 */
#include "processor/run/run_state.h"

#include "processor/console/shared_file.h"
#include "processor/run/identity.h"

namespace velt {

Run::Run(platform::Host& h)
    : host(h), console(h.screen), tagPrefix(kLongTagPrefix) {}

Run::~Run() = default;

}  // namespace velt
