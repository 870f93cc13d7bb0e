#include "converters/mkboard/cnames_reader.h"

#include <memory>

#include "common/fields.h"
#include "conftable/table_writer.h"
#include "converters/converter_exit.h"
#include "converters/mkboard/cnames_lines.h"
#include "converters/source_file.h"

namespace mkboard {
namespace {

using converters::Fail;

// Line 33 must name a regular file. A name that plainly is not there, or
// names something else (a directory, a device, a FIFO), is missing; a file
// that is there but refused to us still exists. Nothing is opened, so a
// FIFO cannot hold the run.
bool FileIsThere(platform::FileSystem& files, const std::string& name) {
  platform::FileKind kind = platform::FileKind::kRegular;
  platform::Status st = files.KindOf(name, &kind);
  if (st.ok()) return kind == platform::FileKind::kRegular;
  return !(st.code == platform::kFileNotFound ||
           st.code == platform::kPathNotFound ||
           st.code == platform::kBadFileName);
}

}  // namespace

uint8_t ValueOfLine(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' ||
                             line[i] == '\v' || line[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-'))
    negative = line[i++] == '-';
  // Kept modulo 256 throughout, so that no number of digits can overflow.
  unsigned value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = (value * 10 + static_cast<unsigned>(line[i] - '0')) % 256;
  if (negative) value = (256 - value) % 256;
  return static_cast<uint8_t>(value);
}

void ConvertCnames(const converters::ConversionJob& job) {
  std::unique_ptr<platform::File> src =
      converters::OpenSource(job.files, job.source);
  CnamesLines lines(*src, job.source);
  std::string field;
  if (!lines.Next(&field)) Fail(converters::kExitSource, job.source);

  std::unique_ptr<conftable::TableWriter> table;
  if (!conftable::TableWriter::Create(job.files, job.destination, &table).ok())
    Fail(converters::kExitDestination, job.destination);

  auto next = [&] { return lines.Next(&field); };
  for (int64_t counter = 0;; ++counter) {
    std::string name = field.substr(0, conftable::kNameWidth);
    // A block that ends before its path line is dropped.
    if (!next() || !next() || !next() || !next()) break;  // lines 2-5
    bool news = field[0] != '0';
    if (!next()) break;  // line 6
    bool echo = field[0] != '0';
    if (!next() || !next() || !next()) break;  // lines 7-9
    uint8_t value = ValueOfLine(field);
    if (!next()) break;  // line 10
    std::string path = field.substr(0, conftable::kPathWidth);
    // Lines 11-33; a block cut short here is still written, and its check
    // is made on whatever the last read delivered.
    bool ended = false;
    for (int k = 11; k <= 33 && !ended; ++k) ended = !next();

    conftable::ConferenceEntry entry =
        conftable::BuildConferenceEntry(name, path, value, echo, news);
    job.progress.ShowProgress(counter, entry);
    if (!table->Append(entry).ok())
      Fail(converters::kExitDestination, job.destination);

    std::string dlpath = common::TrimRightSpace(field);
    if (!dlpath.empty() && !FileIsThere(job.files, dlpath))
      Fail(converters::kExitAlignment, job.source, dlpath);

    if (ended || !next()) break;  // line 1 of the next block
  }
  table->Close();
}

}  // namespace mkboard
