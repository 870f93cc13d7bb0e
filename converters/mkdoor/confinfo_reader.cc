/*
 * Reads fixed-size records one after another and appends a table record for each. The first record
 * is read before the table is created, so a source that is too short ends the run without touching
 * the destination. After that each pass converts the record in hand and then fetches the next,
 * until a read delivers nothing.
 */
#include "converters/mkdoor/confinfo_reader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "conftable/table_writer.h"
#include "converters/converter_exit.h"
#include "converters/source_file.h"

namespace mkdoor {
namespace {

using Record = std::array<uint8_t, kConfinfoRecordSize>;

constexpr size_t kNameLength = 0;
constexpr size_t kNews = 12;
constexpr size_t kEcho = 13;
constexpr size_t kValue = 18;
constexpr size_t kPathLength = 20;

// The length-prefixed string at `offset`, cut to `width` characters.
std::string Prefixed(const Record& rec, size_t offset, size_t width) {
  // A length byte of 200 for the name still gives 12 characters, so a wrong length cannot carry
  // the copy past the record.
  size_t n = std::min<size_t>(rec[offset], width);
  return std::string(reinterpret_cast<const char*>(rec.data() + offset + 1), n);
}

}  // namespace

void ConvertConfinfo(const converters::ConversionJob& job) {
  std::unique_ptr<platform::File> src =
      converters::OpenSource(job.files, job.source);
  Record rec{};
  size_t got = 0;
  if (!src->ReadAt(0, rec, &got).ok() || got < rec.size())
    converters::Fail(converters::kExitSource, job.source);
  uint64_t offset = got;

  std::unique_ptr<conftable::TableWriter> table;
  if (!conftable::TableWriter::Create(job.files, job.destination, &table).ok())
    converters::Fail(converters::kExitDestination, job.destination);

  for (int64_t counter = 0;; ++counter) {
    conftable::ConferenceEntry entry = conftable::BuildConferenceEntry(
        Prefixed(rec, kNameLength, conftable::kNameWidth),
        Prefixed(rec, kPathLength, conftable::kPathWidth), rec[kValue],
        /*echo=*/rec[kEcho] != 0, /*news=*/rec[kNews] != 0);
    job.progress.ShowProgress(counter, entry);
    if (!table->Append(entry).ok())
      converters::Fail(converters::kExitDestination, job.destination);

    // Cleared so that a short last record does not keep bytes of the one before: if 100 bytes
    // arrive, offsets 100 to 472 stay zero.
    rec.fill(0);
    // A read error would otherwise pass for the end of the file and leave
    // a table short of conferences behind a normal end.
    if (!src->ReadAt(offset, rec, &got).ok())
      converters::Fail(converters::kExitSource, job.source);
    offset += got;
    // Only an empty read ends the loop; a short one is converted in the next pass.
    if (got == 0) break;
  }
  table->Close();
}

}  // namespace mkdoor
