// Bytes of the board's files (code page 437) as the tools print them.
#pragma once

#include <string>
#include <string_view>

namespace utility {

// A field as shown: trailing blanks dropped, every byte as its glyph in
// UTF-8 (no control character reaches the terminal).
std::string Shown(std::string_view field);

// The field in double quotes, its trailing blanks kept (a lock field, a
// status character).
std::string Quoted(std::string_view field);

// A byte for the sysop: the character in quotes, or its value in hex
// when it is a control byte ("0x00").
std::string ByteShown(char byte);

// A number of the board's records: whole numbers without a fraction,
// others with up to seven digits ("4", "2.5").
std::string NumberShown(double value);

// "  Label:" padded to `width`, then the value and a line end.
std::string LabelledLine(std::string_view label, const std::string& value,
                         size_t width);

// A message's stored text as listed: "  Text:", then each line indented.
std::string TextListing(std::string_view storedText);

// The password line of a message header: only whether there is one, as
// the password is the board's secret; "" when there is none.
std::string PasswordLine(std::string_view password, size_t width);

}  // namespace utility
