// One libFuzzer target: the reader named by FUZZ_READER (a function of
// fuzz/readers.h) on each input. A broken rule escapes as an exception,
// which the fuzzer reports as a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FUZZ_READER(fuzz::Bytes(data, size));
  return 0;
}
