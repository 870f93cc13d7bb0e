// The two drivers of the run sequence: ExportRun packs what the export
// scans find into the reply packet, ImportRun unpacks one mail packet and
// imports it.
#pragma once

namespace velt {

struct Run;
struct Scans;

enum class DriverEnd {
  kDone,
  // "UnCompress failed!!" or "Compression failed!!": the run goes straight
  // to the log step, and the work directory is kept as it is.
  kFailed,
};

// Extracts the old reply packet when asked (replyMode 2), runs the export
// scan for every exchanged conference, shows the run summary and packs the
// reply packet.
DriverEnd ExportRun(Run& run, const Scans& scans);

// Unpacks the current packet (unless the packets are unpacked outside),
// imports it and shows the run summary. KILLQWK is switched off when the
// import says the packet must stay.
DriverEnd ImportRun(Run& run, const Scans& scans);

}  // namespace velt
