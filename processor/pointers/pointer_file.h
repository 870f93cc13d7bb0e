// The records of the run's open pointer file (Run::pointerFile).
#pragma once

#include "processor/pointers/pointer_record.h"

namespace velt {

struct Run;

// Record n + 1 of the pointer file, for local conference n. A record past
// the end of the file reads as blanks (numbers 0).
PointerRecord ReadPointerRecord(Run& run, int conf);
void WritePointerRecord(Run& run, int conf, const PointerRecord& record);

}  // namespace velt
