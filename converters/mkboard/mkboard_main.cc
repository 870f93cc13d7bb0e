// MKBOARD: builds the conference table from the board's CNAMES file.
#include "converters/frame.h"
#include "converters/mkboard/cnames_reader.h"
#include "converters/mkboard/mkboard_identity.h"

int main(int argc, char** argv) {
  return converters::RunConverter(mkboard::kIdentity, mkboard::ConvertCnames,
                                  argc, argv);
}
