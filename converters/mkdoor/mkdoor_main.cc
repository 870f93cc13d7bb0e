// MKDOOR: builds the conference table from the door's CONFINFO file.
#include "converters/converter_exit.h"
#include "converters/frame.h"
#include "converters/mkdoor/confinfo_reader.h"
#include "converters/mkdoor/mkdoor_identity.h"
#include "platform/real_host.h"

int main(int argc, char** argv) {
  platform::RealHost real;
  platform::Host host = real.host();
  // Windows only on a terminal; otherwise progress comes as plain lines.
  converters::Frame frame(
      mkdoor::kIdentity, host,
      real.screen().mode() == platform::TerminalScreen::Mode::kTerminal);
  int code = converters::kExitOk;
  std::string message;
  try {
    frame.Run(converters::ArgumentsOf(argc, argv), mkdoor::ConvertConfinfo);
  } catch (const converters::ConverterExit& e) {
    code = e.code;
    message = e.message;
  }
  return frame.Finish(code, message);
}
