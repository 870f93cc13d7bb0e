// append_driver <base> <count> <sender> <SLOW|FAST>
//
// Test driver: appends <count> one-block messages from <sender> to the
// message base <base> (a DOS name) with the real host, the way import
// does, and prints "stored <number>" for each on standard output. Two of
// them started at once show whether the lock protocol keeps concurrent
// writers apart. Always exits 0 unless the arguments are wrong (1).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "platform/real_host.h"
#include "processor/core/core.h"
#include "processor/core/run_end.h"
#include "processor/stores/message_base_writer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: append_driver <base> <count> <sender> <SLOW|FAST>\n");
    return 1;
  }
  std::string base = argv[1];
  int count = std::atoi(argv[2]);
  std::string sender = argv[3];
  int16_t mode =
      std::string(argv[4]) == "SLOW" ? velt::kSlowMode : velt::kFastMode;
  platform::RealHost real;
  platform::Host host = real.host();
  velt::Core core(host);
  velt::MessageBaseWriter writer(core);
  try {
    for (int i = 1; i <= count; ++i) {
      std::vector<std::string> blocks{sender + " message " + std::to_string(i) +
                                      "\xE3"};
      velt::MessageToStore m = velt::NetworkMessage(
          base, sender, "ALL", sender + " " + std::to_string(i), blocks, mode);
      double n = writer.Append(m);
      host.streams.Out("stored" + common::NumberText(n) + "\n");
    }
  } catch (const velt::RunEnd&) {
    host.streams.Out("run ended\n");
  }
  writer.Close();
  return 0;
}
