// The tag line style (VTAG) and the finishing of both tag line lists once
// the whole file has been read.
#pragma once

#include <string_view>

namespace velt {

struct Run;

// VTAG: a yes/no value picks the short (no) or long (yes) prefix, ORIGIN
// the origin style; anything else keeps the prefix in force.
void SetTagStyle(Run& run, std::string_view value);

// Puts the prefix (and in the origin style the bracket) in front of every
// tag line, cuts each to 79; an empty entry 1-9 copies finished entry 0.
void FinishTagLines(Run& run);

}  // namespace velt
