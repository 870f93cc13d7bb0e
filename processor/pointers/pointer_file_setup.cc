#include "processor/pointers/pointer_file_setup.h"

#include <algorithm>
#include <span>
#include <vector>

#include "common/fields.h"
#include "common/numbers.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_file_names.h"
#include "processor/pointers/host_files.h"
#include "processor/pointers/old_pointer_line.h"
#include "processor/pointers/pointer_file.h"

namespace velt {

namespace {

// Moves an old-style file aside so that the record form can be built in
// its place; true when that happened.
bool MoveOldStyleAside(Core& core, HostFiles& files,
                       const std::string& conversionName) {
  std::string bytes = ReadWholeFile(core, files.pointerFileName);
  if (IsPointerRecordFile(std::span<const uint8_t>(
          reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
    return false;
  core.console.Color(kYellow);
  core.console.Print("  Reading old style pointer file");
  core.console.ShowInfo(files.pointerFileName);
  core.console.PrintLine();
  // An older one goes, a link to one too (never what it points at).
  DeleteFile(core, conversionName);
  RenameFile(core, files.pointerFileName, conversionName);
  return true;
}

// Appends a fresh record for every conference the file has none for. A
// torn last record is rewritten whole.
void Grow(Core& core, HostFiles& files) {
  uint64_t length = files.pointerFile->Length();
  uint64_t needed = uint64_t(kPointerRecordSize) * uint64_t(files.confCount);
  if (length >= needed) return;
  if (length > 0) {
    core.console.Color(kBrightWhite);
    core.console.PrintLine("  Expanding Dynamic Pointer File");
  }
  int first = static_cast<int>(length / kPointerRecordSize);
  std::string records;
  for (int n = first; n < files.confCount; ++n) {
    PointerRecordBytes rec =
        EncodePointerRecord(NewPointerRecord(ReadConference(files, n).Name()));
    records.append(rec.begin(), rec.end());
  }
  files.pointerFile->WriteAt(uint64_t(first) * kPointerRecordSize, records);
}

// A record damaged in place (its end mark, or a number field holding no
// number) is reset as a new record would be, and said so with its
// conference; the records around it are kept as they are.
void ResetDamagedRecords(Core& core, HostFiles& files) {
  uint64_t whole = files.pointerFile->Length() / kPointerRecordSize;
  size_t count = static_cast<size_t>(
      std::min<uint64_t>(whole, static_cast<uint64_t>(files.confCount)));
  std::vector<uint8_t> bytes(count * kPointerRecordSize);
  size_t got = files.pointerFile->ReadAt(0, bytes);
  for (size_t n = 0; n < got / kPointerRecordSize; ++n) {
    std::span<const uint8_t, kPointerRecordSize> rec(
        bytes.data() + n * kPointerRecordSize, kPointerRecordSize);
    if (IsSoundPointerRecord(rec)) continue;
    int conf = static_cast<int>(n);
    std::string name = ReadConference(files, conf).Name();
    WritePointerRecord(files, conf, NewPointerRecord(name));
    ShowAndLog(core,
               "  Reset damaged pointer record of conference" +
                   common::NumberText(conf) + " (" + common::TrimRight(name) +
                   ") in " + files.pointerFileName,
               kYellow);
  }
}

void Convert(Core& core, HostFiles& files, const std::string& conversionName) {
  core.console.Color(kBrightWhite);
  core.console.Print("  Converting Pointer File");
  std::vector<std::string> lines = ReadTextLines(core, conversionName);
  for (int n = 0; n < files.confCount; ++n) {
    std::string_view line = static_cast<size_t>(n) < lines.size()
                                ? std::string_view(lines[n])
                                : kDefaultOldPointerLine;
    OldPointerLine old = ParseOldPointerLine(line);
    PointerRecord rec = ReadPointerRecord(files, n);
    core.console.ShowInfo(rec.ConfName);
    rec.LastMessage = old.pointer;
    rec.ImportedCount = old.imported;
    rec.ExportedCount = old.exported;
    rec.OriginCount = old.originated;
    WritePointerRecord(files, n, rec);
  }
  DeleteFile(core, conversionName);
  core.console.ShowInfo("Done!   ");
  core.console.PrintLine();
}

}  // namespace

void SetUpPointerFile(Core& core, HostFiles& files) {
  std::string conversionName =
      ConversionFileName(HostFileDirectory(files.pointerFileName));
  bool oldStyle = false;
  if (FileExists(core, files.pointerFileName)) {
    oldStyle = MoveOldStyleAside(core, files, conversionName);
  } else {
    ShowAndLog(core,
               "  WARNING! Creating new pointer file: " + files.pointerFileName,
               kYellow);
    files.pointerFileNew = true;
  }
  files.pointerFile = SharedFile::Open(core, files.pointerFileName,
                                       platform::Access::kReadWrite, true);
  if (!oldStyle && !files.pointerFileNew) ResetDamagedRecords(core, files);
  Grow(core, files);
  if (oldStyle) Convert(core, files, conversionName);
}

}  // namespace velt
