/*
 * Opens the conference table and decodes single entries from it through the handle kept in
 * HostFiles.
 */
#include "processor/pointers/conference_lookup.h"

#include "processor/core/core.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/host_files.h"

namespace velt {

void OpenConferenceTable(Core& core, HostFiles& files, const std::string& name,
                         int16_t count) {
  files.confCount = count;
  files.confTable =
      SharedFile::Open(core, name, platform::Access::kRead, false);
}

conftable::ConferenceEntry ReadConference(HostFiles& files, int conf) {
  conftable::EntryBytes rec;
  rec.fill(' ');
  // Records are numbered from 1, so conference 0 is record 1. Without an open table the blanks
  // filled in above are decoded.
  if (files.confTable) files.confTable->ReadRecord(conf + 1, rec);
  return conftable::DecodeConferenceEntry(rec);
}

}  // namespace velt
