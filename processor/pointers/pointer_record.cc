/*
 * Converts pointer records between a fixed-width text layout and numbers, and judges whether raw
 * bytes have that layout. Encoding and decoding share one set of offsets, each derived from the
 * one before, so a changed width moves both together. The checks look at the raw bytes, because
 * decoding turns text that is no number into 0 and would hide the damage.
 */
#include "processor/pointers/pointer_record.h"

#include <algorithm>

#include "common/fields.h"
#include "common/numbers.h"

namespace velt {

namespace {

constexpr size_t kNameWidth = 8;
constexpr size_t kLastOffset = 8;
constexpr size_t kImportedOffset = kLastOffset + kNumberWidth;
constexpr size_t kExportedOffset = kImportedOffset + kNumberWidth;
constexpr size_t kOriginOffset = kExportedOffset + kNumberWidth;
constexpr size_t kEndOffset = kOriginOffset + kNumberWidth;

// The widest values a number field can hold: seven digits, or a minus sign and six.
constexpr int64_t kMaxField = 9999999;
constexpr int64_t kMinField = -999999;

int64_t GetNumber(std::span<const uint8_t> rec, size_t offset) {
  return common::ParseInteger(common::GetField(rec, offset, kNumberWidth));
}

}  // namespace

// LastMessage is left alone, so a negative pointer such as -2 survives this.
void PointerRecord::ZeroNegativeCounters() {
  for (int64_t* c : {&ImportedCount, &ExportedCount, &OriginCount})
    if (*c < 0) *c = 0;
}

PointerRecord NewPointerRecord(std::string_view confName) {
  PointerRecord r;
  r.ConfName = common::PadRight(confName, kNameWidth);
  return r;
}

std::string NumberField(int64_t value) {
  value = std::clamp(value, kMinField, kMaxField);
  std::string text = common::NumberText(static_cast<double>(value));
  // NumberText puts a blank before a non-negative number, so 9999999 comes out eight characters
  // long and must lose that blank to fit; -999999 already fits.
  if (text.size() > kNumberWidth && text[0] == ' ') text.erase(0, 1);
  return common::PadLeft(text, kNumberWidth);
}

PointerRecord DecodePointerRecord(
    std::span<const uint8_t, kPointerRecordSize> rec) {
  PointerRecord r;
  r.ConfName = common::GetField(rec, 0, kNameWidth);
  r.LastMessage = GetNumber(rec, kLastOffset);
  r.ImportedCount = GetNumber(rec, kImportedOffset);
  r.ExportedCount = GetNumber(rec, kExportedOffset);
  r.OriginCount = GetNumber(rec, kOriginOffset);
  return r;
}

PointerRecordBytes EncodePointerRecord(const PointerRecord& r) {
  PointerRecordBytes rec{};
  common::PutField(rec, 0, kNameWidth, r.ConfName);
  common::PutField(rec, kLastOffset, kNumberWidth, NumberField(r.LastMessage));
  common::PutField(rec, kImportedOffset, kNumberWidth,
                   NumberField(r.ImportedCount));
  common::PutField(rec, kExportedOffset, kNumberWidth,
                   NumberField(r.ExportedCount));
  common::PutField(rec, kOriginOffset, kNumberWidth,
                   NumberField(r.OriginCount));
  common::PutField(rec, kEndOffset, kPointerEndMark.size(), kPointerEndMark);
  return rec;
}

namespace {

bool EndsWithMark(std::span<const uint8_t> rec) {
  return std::equal(kPointerEndMark.begin(), kPointerEndMark.end(),
                    rec.begin() + kEndOffset);
}

// Blanks, an optional "-", then digits to the end of the field.
bool IsNumberField(std::span<const uint8_t> field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && field[i] == '-') ++i;
  // A field of blanks, or one ending right after the "-", holds no number.
  if (i == field.size()) return false;
  for (; i < field.size(); ++i)
    if (field[i] < '0' || field[i] > '9') return false;
  return true;
}

}  // namespace

bool IsPointerRecordFile(std::span<const uint8_t> file) {
  // A first record with its end bytes in place settles it, whatever follows, so a torn last record
  // does not matter.
  if (file.size() >= kPointerRecordSize && file[37] == 'x' &&
      file[38] == '\r' && file[39] == '\n')
    return true;
  // Otherwise the first record may be the damaged one: 120 bytes still pass when the records at 40
  // and 80 end with the mark.
  if (file.empty() || file.size() % kPointerRecordSize != 0) return false;
  for (size_t at = kPointerRecordSize; at < file.size();
       at += kPointerRecordSize)
    if (!EndsWithMark(file.subspan(at, kPointerRecordSize))) return false;
  return true;
}

// The name is not examined, so damage there goes unnoticed.
bool IsSoundPointerRecord(std::span<const uint8_t, kPointerRecordSize> rec) {
  if (!EndsWithMark(rec)) return false;
  for (size_t offset :
       {kLastOffset, kImportedOffset, kExportedOffset, kOriginOffset})
    if (!IsNumberField(rec.subspan(offset, kNumberWidth))) return false;
  return true;
}

}  // namespace velt
