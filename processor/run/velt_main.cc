// velt: exchanges mail between the board and one QWK host per run.
#include <string>

#include "platform/real_host.h"
#include "platform/stop_signals.h"
#include "processor/run/run_velt.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // Ctrl-C, SIGTERM and SIGHUP end the run at its next key read, as ESC
  // does, never in the middle of a message.
  platform::CatchStopSignals();
  platform::RealHost real;
  platform::Host host = real.host();
  return velt::RunVelt(host, tail);
}
