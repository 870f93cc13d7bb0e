// The scans the two drivers call: the export scan of one conference and
// the import of one packet. The run uses the export and import rooms' own;
// tests of the run sequence put recording ones in their place.
#pragma once

#include <cstdint>
#include <functional>

#include "processor/export/export_scan.h"
#include "processor/import/import_packet.h"

namespace velt {

struct Session;

struct Scans {
  std::function<ExportScanResult(Session&, const ExportScanRequest&)>
      exportScan = ExportScan;
  std::function<ImportOutcome(Session&, const ImportRequest&, int16_t&)>
      importPacket = ImportPacket;
};

}  // namespace velt
