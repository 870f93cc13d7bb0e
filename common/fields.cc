/*
 * Copies text into and out of fixed-width record fields padded with blanks, and offers the
 * cutting, padding and trimming that go with them. The field functions work on the caller's bytes
 * by offset and width, so that range must lie inside the record.
 */
#include "common/fields.h"

#include <algorithm>

namespace common {

void PutField(std::span<uint8_t> rec, size_t offset, size_t width,
              std::string_view text) {
  size_t n = std::min(width, text.size());
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), n,
              rec.begin() + static_cast<ptrdiff_t>(offset));
  // The blanks overwrite whatever a longer earlier value left: "AB" in a width of 5 gets three,
  // and a text that fills the field gets none.
  std::fill_n(rec.begin() + static_cast<ptrdiff_t>(offset + n), width - n,
              static_cast<uint8_t>(' '));
}

std::string GetField(std::span<const uint8_t> rec, size_t offset,
                     size_t width) {
  return std::string(reinterpret_cast<const char*>(rec.data() + offset), width);
}

std::string PadRight(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(width, text.size())));
  s.resize(width, ' ');
  return s;
}

std::string PadLeft(std::string_view text, size_t width) {
  // Returning here also keeps the unsigned subtraction below from wrapping round.
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string TrimLeft(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string()
                                     : std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  size_t i = text.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string()
                                     : std::string(text.substr(0, i + 1));
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string_view TrimView(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  // The right end is cut first; a non-blank is known to exist by now, so the left search cannot
  // fail. "  a b  " becomes "  a b", then "a b".
  return text.substr(0, last + 1).substr(text.find_first_not_of(' '));
}

std::string TrimRightSpace(std::string_view text) {
  size_t i = text.find_last_not_of(" \t\r\n");
  return i == std::string_view::npos ? std::string()
                                     : std::string(text.substr(0, i + 1));
}

bool EndsWithSeparator(std::string_view dir) {
  return !dir.empty() && (dir.back() == '\\' || dir.back() == '/');
}

}  // namespace common
