// CONVERT lines and the conference maps derived from them.
#pragma once

#include <string_view>

namespace velt {

struct Run;

// "local[,host][:tag]": maps a local conference to a host conference and
// picks its tag line. A local number outside 0..confCount stops the run.
void MapConference(Run& run, std::string_view value);

// hostMap (host -> local, the higher local number winning) and the saved
// copies of both maps that the run sequence restores from.
void BuildConferenceMaps(Run& run);

}  // namespace velt
