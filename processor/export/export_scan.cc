#include "processor/export/export_scan.h"

namespace velt {

// Nothing is chosen for the host yet: the conference keeps its pointer.
ExportScanResult ExportScan(Session& /*session*/,
                            const ExportScanRequest& request) {
  ExportScanResult result;
  result.lastMessage = request.lastMessage;
  return result;
}

}  // namespace velt
