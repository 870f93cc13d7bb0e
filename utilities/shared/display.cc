/*
 * Converts code page 437 bytes to UTF-8 through one platform call and builds the indented,
 * newline-terminated lines of a listing from the results, which callers can simply join.
 */
#include "utilities/shared/display.h"

#include <algorithm>
#include <cstdio>

#include "common/fields.h"
#include "common/numbers.h"
#include "platform/cp437.h"
#include "processor/stores/text_lines.h"

namespace utility {

std::string Shown(std::string_view field) {
  return platform::Cp437ScreenToUtf8(common::TrimRight(field));
}

std::string Quoted(std::string_view field) {
  return "\"" + platform::Cp437ScreenToUtf8(field) + "\"";
}

std::string ByteShown(char byte) {
  auto b = static_cast<uint8_t>(byte);
  // 0xFF shows as a blank in code page 437, so in quotes it would look like a space.
  if (b < 0x20 || b == 0x7F || b == 0xFF) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", b);
    return hex;
  }
  return Quoted(std::string_view(&byte, 1));
}

std::string NumberShown(double value) {
  return common::Trim(common::NumberText(value));
}

std::string LabelledLine(std::string_view label, const std::string& value,
                         size_t width) {
  std::string l = "  " + std::string(label) + ":";
  // At least one blank follows the label: "  Password:" is 11 characters, so a width of 8 still
  // gives 12 columns.
  l.resize(std::max(width, l.size() + 1), ' ');
  return l + value + "\n";
}

std::string TextListing(std::string_view storedText) {
  std::string s = "  Text:\n";
  for (const std::string& line : velt::StoredTextLines(storedText))
    s += "    " + Shown(line) + "\n";
  return s;
}

// A field of blanks only counts as no password, since Shown trims it to nothing.
std::string PasswordLine(std::string_view password, size_t width) {
  return Shown(password).empty() ? "" : LabelledLine("Password", "set", width);
}

}  // namespace utility
