#include "processor/pointers/pointer_file_setup.h"

#include <array>
#include <vector>

#include "common/fields.h"
#include "processor/console/colours.h"
#include "processor/console/error_log.h"
#include "processor/console/shared_file.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/old_pointer_line.h"
#include "processor/pointers/pointer_file.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

void ShowNameAt45(Run& run, const std::string& text) {
  run.console.Column(45);
  run.console.Print("[" + text + "]");
}

// Moves an old-style file aside so that the record form can be built in
// its place; true when that happened.
bool MoveOldStyleAside(Run& run, const std::string& conversionName) {
  std::array<uint8_t, kPointerRecordSize> first{};
  size_t got;
  {
    auto f = SharedFile::Open(run, run.pointerFileName, platform::Access::kRead,
                              false);
    if (!f) return false;
    got = f->ReadAt(0, first);
  }
  if (IsPointerRecordForm(std::span<const uint8_t>(first.data(), got)))
    return false;
  run.console.Color(kYellow);
  run.console.Print("  Reading old style pointer file");
  ShowNameAt45(run, run.pointerFileName);
  run.console.PrintLine();
  if (FileExists(run, conversionName)) DeleteFile(run, conversionName);
  RenameFile(run, run.pointerFileName, conversionName);
  return true;
}

// Appends a fresh record for every conference the file has none for. A
// torn last record is rewritten whole.
void Grow(Run& run) {
  uint64_t length = run.pointerFile->Length();
  uint64_t needed = uint64_t(kPointerRecordSize) * uint64_t(run.confCount);
  if (length >= needed) return;
  if (length > 0) {
    run.console.Color(kBrightWhite);
    run.console.PrintLine("  Expanding Dynamic Pointer File");
  }
  int first = static_cast<int>(length / kPointerRecordSize);
  std::string records;
  for (int n = first; n < run.confCount; ++n) {
    PointerRecordBytes rec =
        EncodePointerRecord(NewPointerRecord(ReadConference(run, n).Name()));
    records.append(rec.begin(), rec.end());
  }
  run.pointerFile->WriteAt(uint64_t(first) * kPointerRecordSize, records);
}

void Convert(Run& run, const std::string& conversionName) {
  run.console.Color(kBrightWhite);
  run.console.Print("  Converting Pointer File");
  std::vector<std::string> lines = ReadTextLines(run, conversionName);
  for (int n = 0; n < run.confCount; ++n) {
    std::string_view line = static_cast<size_t>(n) < lines.size()
                                ? std::string_view(lines[n])
                                : kDefaultOldPointerLine;
    OldPointerLine old = ParseOldPointerLine(line);
    PointerRecord rec = ReadPointerRecord(run, n);
    ShowNameAt45(run, rec.ConfName);
    rec.LastMessage = old.pointer;
    rec.ImportedCount = old.imported;
    rec.ExportedCount = old.exported;
    rec.OriginCount = old.originated;
    WritePointerRecord(run, n, rec);
  }
  DeleteFile(run, conversionName);
  ShowNameAt45(run, "Done!   ");
  run.console.PrintLine();
}

}  // namespace

void SetUpPointerFile(Run& run) {
  std::string conversionName =
      ConversionFileName(HostFileDirectory(run.pointerFileName));
  bool oldStyle = false;
  if (FileExists(run, run.pointerFileName)) {
    oldStyle = MoveOldStyleAside(run, conversionName);
  } else {
    ShowAndLog(run,
               "  WARNING! Creating new pointer file: " + run.pointerFileName,
               kYellow);
    run.pointerFileNew = true;
  }
  run.pointerFile = SharedFile::Open(run, run.pointerFileName,
                                     platform::Access::kReadWrite, true);
  Grow(run);
  if (oldStyle) Convert(run, conversionName);
}

}  // namespace velt
