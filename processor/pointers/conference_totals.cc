#include "processor/pointers/conference_totals.h"

#include "processor/pointers/host_files.h"
#include "processor/pointers/pointer_file.h"

namespace velt {

namespace {

// A field never counted (-1) stays so until something is counted, and then
// counts from 0 rather than from -1.
int64_t Sum(int64_t stored, int32_t added) {
  if (added == 0) return stored;
  return (stored < 0 ? 0 : stored) + added;
}

}  // namespace

void CommitConferenceTotals(HostFiles& files, int conf, int32_t lastMessage,
                            int32_t imported, int32_t exported,
                            int32_t originated) {
  PointerRecord rec = ReadPointerRecord(files, conf);
  rec.LastMessage = lastMessage;
  rec.ImportedCount = Sum(rec.ImportedCount, imported);
  rec.ExportedCount = Sum(rec.ExportedCount, exported);
  rec.OriginCount = Sum(rec.OriginCount, originated);
  WritePointerRecord(files, conf, rec);
}

}  // namespace velt
