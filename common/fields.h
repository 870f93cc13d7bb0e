// Fixed-width fields of the board's records: every record type reads and
// writes its fields through these, never by hand.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace common {

// Copies `text` into rec[offset, offset+width), cut or blank-padded.
void PutField(std::span<uint8_t> rec, size_t offset, size_t width,
              std::string_view text);

// PutField of a field whose place and width the record's layout fixes: a
// text that fills it goes over as one block of that size, a shorter one
// over blanks put in the same way (a header is written for every message
// stored).
template <size_t kOffset, size_t kWidth>
void PutField(std::span<uint8_t> rec, std::string_view text) {
  uint8_t* to = rec.data() + kOffset;
  if (text.size() >= kWidth) {
    std::memcpy(to, text.data(), kWidth);
    return;
  }
  std::memset(to, ' ', kWidth);
  std::memcpy(to, text.data(), text.size());
}

// The bytes of rec[offset, offset+width) as text, trailing blanks kept.
std::string GetField(std::span<const uint8_t> rec, size_t offset, size_t width);
// `to` := `text`; a kept text as long as the new one takes the bytes in
// place.
inline void AssignText(std::string& to, std::string_view text) {
  if (to.size() == text.size())
    std::char_traits<char>::move(to.data(), text.data(), text.size());
  else
    to.assign(text);
}
// AssignText of rec[kOffset, kOffset+kWidth): the width known, the bytes of
// a kept text go over as one block of that size.
template <size_t kOffset, size_t kWidth>
void AssignField(std::string& to, std::span<const uint8_t> rec) {
  const char* from = reinterpret_cast<const char*>(rec.data()) + kOffset;
  if (to.size() == kWidth)
    std::char_traits<char>::copy(to.data(), from, kWidth);
  else
    to.assign(from, kWidth);
}

// `text` cut or blank-padded to `width`.
std::string PadRight(std::string_view text, size_t width);
// `text` right-aligned in `width` (blanks on the left), cut to its first
// `width` characters when longer.
std::string PadLeft(std::string_view text, size_t width);

// Text helpers used across the records and settings.
std::string Upper(std::string_view text);      // letters a-z only
std::string TrimLeft(std::string_view text);   // blanks
std::string TrimRight(std::string_view text);  // blanks
std::string Trim(std::string_view text);       // blanks
// The same, as a view into `text` (no copy).
std::string_view TrimView(std::string_view text);
// Blanks, tabs, CR and LF removed from the right.
std::string TrimRightSpace(std::string_view text);

// True when a directory text already ends in a separator ("\" or "/"), so
// that no "\" is to be appended.
bool EndsWithSeparator(std::string_view dir);

// Little-endian integers, inline and a word at a time: the import's journal
// writes a slot of them after every message.
inline int32_t GetInt32LE(std::span<const uint8_t> b) {
  uint32_t v;
  std::memcpy(&v, b.data(), sizeof v);
  if constexpr (std::endian::native == std::endian::big)
    v = __builtin_bswap32(v);
  return static_cast<int32_t>(v);
}
inline void PutInt32LE(std::span<uint8_t> b, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  if constexpr (std::endian::native == std::endian::big)
    v = __builtin_bswap32(v);
  std::memcpy(b.data(), &v, sizeof v);
}
inline uint64_t GetUint64LE(std::span<const uint8_t> b) {
  uint64_t v;
  std::memcpy(&v, b.data(), sizeof v);
  if constexpr (std::endian::native == std::endian::big)
    v = __builtin_bswap64(v);
  return v;
}
inline void PutUint64LE(std::span<uint8_t> b, uint64_t value) {
  if constexpr (std::endian::native == std::endian::big)
    value = __builtin_bswap64(value);
  std::memcpy(b.data(), &value, sizeof value);
}

}  // namespace common
