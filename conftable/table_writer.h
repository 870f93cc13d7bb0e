// Writing a conference table: the converters always write the whole file
// anew, one record per source conference in conference number order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "conftable/conference_entry.h"
#include "platform/files.h"

namespace conftable {

class TableWriter {
 public:
  // Creates `dosName`, or cuts an existing file to length 0, through the
  // file system seam. On failure `out` is left empty and the status says why.
  static platform::Status Create(platform::FileSystem& files,
                                 const std::string& dosName,
                                 std::unique_ptr<TableWriter>* out);

  // Writes the 80 record bytes of `entry` as the next record. A failed write
  // (a full disk) is returned; the records before it stay in the file.
  platform::Status Append(const ConferenceEntry& entry);

  // Closes the file. Appending after Close gives kBadFileNumber.
  void Close();

  // Records written so far.
  int64_t count() const { return count_; }

 private:
  explicit TableWriter(std::unique_ptr<platform::File> file)
      : file_(std::move(file)) {}

  std::unique_ptr<platform::File> file_;
  int64_t count_ = 0;
};

}  // namespace conftable
