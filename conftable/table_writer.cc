/*
 * Creates or empties a table file and writes encoded records one after another; the count of
 * records written gives the next offset and stays readable after Close.
 */
#include "conftable/table_writer.h"

namespace conftable {

platform::Status TableWriter::Create(platform::FileSystem& files,
                                     const std::string& dosName,
                                     std::unique_ptr<TableWriter>* out) {
  out->reset();
  std::unique_ptr<platform::File> file;
  platform::Status st = files.CreateTruncate(dosName, &file);
  if (!st.ok()) return st;
  out->reset(new TableWriter(std::move(file)));
  return platform::Status::Ok();
}

platform::Status TableWriter::Append(const ConferenceEntry& entry) {
  if (!file_) return platform::Status::Fail(platform::kBadFileNumber);
  EntryBytes rec = EncodeConferenceEntry(entry);
  // Record k goes to byte k * 80. The count grows only on success, so a retry after a failed write
  // uses the same offset.
  platform::Status st =
      file_->WriteAt(static_cast<uint64_t>(count_) * kEntrySize, rec);
  if (st.ok()) ++count_;
  return st;
}

void TableWriter::Close() { file_.reset(); }

}  // namespace conftable
