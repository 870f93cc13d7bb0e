// The conversion step of MKDOOR: one conference table record per 473-byte
// record of a CONFINFO file. Of each record only these bytes are read:
//
//   offset  width  use
//        0      1  length n of the conference name
//        1      n  name, its first 12 characters at most become Name
//       12      1  not 0: FLAG_NEWS
//       13      1  not 0: FLAG_ECHO
//       18      1  ValueByte, copied unchanged
//       20      1  length m of the message base path
//       21      m  path, its first 30 characters at most become MsgBasePath
//
// A last record shorter than 473 bytes is still converted, the bytes it
// lacks counting as zero.
#pragma once

#include <cstddef>

#include "converters/frame.h"

namespace mkdoor {

inline constexpr size_t kConfinfoRecordSize = 473;

void ConvertConfinfo(const converters::ConversionJob& job);

}  // namespace mkdoor
