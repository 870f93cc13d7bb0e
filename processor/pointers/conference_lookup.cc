#include "processor/pointers/conference_lookup.h"

#include "processor/console/shared_file.h"
#include "processor/run/run_state.h"

namespace velt {

void OpenConferenceTable(Run& run) {
  run.confTable =
      SharedFile::Open(run, run.confTableName, platform::Access::kRead, false);
}

conftable::ConferenceEntry ReadConference(Run& run, int conf) {
  conftable::EntryBytes rec;
  rec.fill(' ');
  if (run.confTable) run.confTable->ReadRecord(conf + 1, rec);
  return conftable::DecodeConferenceEntry(rec);
}

}  // namespace velt
