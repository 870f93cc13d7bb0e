// One record of a host's pointer file: record n + 1 belongs to local
// conference n. The records are text lines, readable in any viewer.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0      8  ConfName       first 8 characters of the conference name
//        8      7  LastMessage    last local message export has handled
//       15      7  ImportedCount  lifetime count of imported messages
//       22      7  ExportedCount  lifetime count of exported messages
//       29      7  OriginCount    lifetime count of exports given our
//                                 origin tag line
//       36      4  EndMark        " x" CR LF
//
// Numbers are decimal text, right-aligned: a leading blank unless negative
// (" 240", "-2"). -2 in LastMessage means never handled, -1 in a counter
// never counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velt {

inline constexpr size_t kPointerRecordSize = 40;
inline constexpr size_t kNumberWidth = 7;
inline constexpr std::string_view kPointerEndMark = " x\r\n";

using PointerRecordBytes = std::array<uint8_t, kPointerRecordSize>;

struct PointerRecord {
  std::string ConfName;  // 8 wide
  int64_t LastMessage = -2;
  int64_t ImportedCount = -1;
  int64_t ExportedCount = -1;
  int64_t OriginCount = -1;

  // TOP, SET and the pointer check start counting from here.
  void ZeroNegativeCounters();
};

static_assert(8 + 4 * kNumberWidth + kPointerEndMark.size() ==
              kPointerRecordSize);

// A record as made for a conference new to the file: the name, -2 and -1s.
PointerRecord NewPointerRecord(std::string_view confName);

// Decodes whatever is there: a field that is not a number reads as 0.
PointerRecord DecodePointerRecord(
    std::span<const uint8_t, kPointerRecordSize> rec);
PointerRecordBytes EncodePointerRecord(const PointerRecord& record);

// The 7-character text of a number field. A value whose text with its
// leading blank is too wide drops the blank (1234567); beyond 7 digits it
// stays at 9999999 (and -999999 below), so a field never reads back as a
// different, smaller number.
std::string NumberField(int64_t value);

// Whether a whole pointer file is in this form rather than the older
// free-length text form: its first record ends "x" CR LF, or its length is
// a multiple of 40 and every later record ends " x" CR LF. So one damaged
// byte in the first record does not make a file of records look old (old
// lines hold no "x" at all).
bool IsPointerRecordFile(std::span<const uint8_t> file);

// Whether a record is as this form writes it: " x" CR LF at its end and a
// number in each number field (blanks, an optional "-", digits). Its name
// may hold anything.
bool IsSoundPointerRecord(std::span<const uint8_t, kPointerRecordSize> rec);

}  // namespace velt
