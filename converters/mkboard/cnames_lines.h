// Lines of a CNAMES file as the converter counts them: split at line feeds,
// carriage returns dropped wherever they stand, lines beginning with ";"
// skipped, each line held in an 80-character field padded with blanks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace mkboard {

inline constexpr size_t kLineWidth = 80;

class CnamesLines {
 public:
  // `name` is only for the message of a read error.
  CnamesLines(platform::File& file, std::string name)
      : file_(file), name_(std::move(name)) {}

  // The next line that is not a comment, in `field`. Returns false for the
  // end of the file: `field` then holds what came after the last line feed
  // (all blanks when the file ended right after one, or in a comment), and
  // every later call returns false with a blank field. A read error ends the
  // run with code 4 naming the file.
  bool Next(std::string* field);

 private:
  // The next byte, or -1 at the end of the file.
  int Byte();

  platform::File& file_;
  std::string name_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  uint64_t offset_ = 0;
  bool ended_ = false;
};

}  // namespace mkboard
