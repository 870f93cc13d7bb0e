// MKDOOR: builds the conference table from the door's CONFINFO file.
#include "converters/frame.h"
#include "converters/mkdoor/confinfo_reader.h"
#include "converters/mkdoor/mkdoor_identity.h"

int main(int argc, char** argv) {
  return converters::RunConverter(mkdoor::kIdentity, mkdoor::ConvertConfinfo,
                                  argc, argv);
}
