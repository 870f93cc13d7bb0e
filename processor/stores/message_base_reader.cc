#include "processor/stores/message_base_reader.h"

#include "common/fields.h"
#include "processor/core/shared_file.h"

namespace velt {

namespace {

// 64 KiB of the base (at least two of the longest messages) and 16 KiB of
// the index per read.
constexpr int64_t kBaseWindow = 512;
constexpr int64_t kIndexWindow = 4096;
static_assert(kBaseWindow >= 2 * kMaxMessageRecords);

// The file opened for shared reading; null when it is missing or empty.
std::unique_ptr<SharedFile> OpenForReading(Core& core,
                                           const std::string& name) {
  if (!FileExists(core, name)) return nullptr;
  return SharedFile::Open(core, name, platform::Access::kRead, false);
}

int64_t WholeRecords(SharedFile* file, size_t recordSize) {
  return file ? static_cast<int64_t>(file->Length() / recordSize) : 0;
}

}  // namespace

MessageBaseReader::MessageBaseReader(Core& core, const std::string& path)
    : base_(kBaseRecordSize, kBaseWindow),
      index_(kIndexEntrySize, kIndexWindow) {
  std::string name = common::Trim(path);
  baseFile_ = OpenForReading(core, name);
  BaseRecordBytes first{};
  if (baseFile_ && baseFile_->ReadRecord(1, first) == first.size())
    header_ = DecodeMessageBaseHeader(first);
  base_.Attach(baseFile_.get(), WholeRecords(baseFile_.get(), kBaseRecordSize));
  indexFile_ = OpenForReading(core, name + ".ndx");
  index_.Attach(indexFile_.get(),
                WholeRecords(indexFile_.get(), kIndexEntrySize));
}

MessageBaseReader::~MessageBaseReader() = default;

void MessageBaseReader::Close() {
  base_.Attach(nullptr, 0);
  index_.Attach(nullptr, 0);
  baseFile_.reset();
  indexFile_.reset();
}

IndexEntry MessageBaseReader::Entry(int64_t k) {
  std::span<const uint8_t> bytes = index_.Get(k);
  if (bytes.size() < kIndexEntrySize) return IndexEntry{};
  return DecodeIndexEntry(bytes.first<kIndexEntrySize>());
}

}  // namespace velt
