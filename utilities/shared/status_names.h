// What a message's status character means (the QWK status codes, which the
// board's message headers use too).
#pragma once

#include <string>

namespace utility {

// "public, unread" for " ", "private, read" for "+", ...; "unknown status"
// for a character that is none of them.
std::string StatusMeaning(char status);

}  // namespace utility
