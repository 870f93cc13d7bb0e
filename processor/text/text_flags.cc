/*
 * Appends a flag where RaiseFlag finds the vector without spare room.
 */
#include "processor/text/text_flags.h"

namespace velt {

void AddFlagGrowing(TextFlags& flags, TextFlag flag) { flags.push_back(flag); }

}  // namespace velt
