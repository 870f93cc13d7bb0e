// The records of the run's open pointer file.
#pragma once

#include "processor/pointers/pointer_record.h"

namespace velt {

class HostFiles;

// Record n + 1 of the pointer file, for local conference n. A record past
// the end of the file reads as blanks (numbers 0).
PointerRecord ReadPointerRecord(HostFiles& files, int conf);
void WritePointerRecord(HostFiles& files, int conf,
                        const PointerRecord& record);

}  // namespace velt
