// error_log_driver <count> <word>
//
// Test driver: appends <count> lines "<word> line <n>" to ERROR.LOG in the
// current directory with the real host, the way every problem is logged.
// Two of them started at once show whether appends by several nodes keep
// each other's lines whole. Exits 0 unless the arguments are wrong (1).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/real_host.h"
#include "processor/core/core.h"
#include "processor/core/error_log.h"
#include "processor/core/run_end.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: error_log_driver <count> <word>\n");
    return 1;
  }
  int count = std::atoi(argv[1]);
  std::string word = argv[2];
  platform::RealHost real;
  platform::Host host = real.host();
  velt::Core core(host);
  try {
    for (int i = 1; i <= count; ++i)
      velt::AppendErrorLog(core, word + " line " + std::to_string(i));
  } catch (const velt::RunEnd&) {
    host.streams.Out("run ended\n");
  }
  return 0;
}
