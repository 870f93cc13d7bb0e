// MKBOARD: builds the conference table from the board's CNAMES file.
#include "converters/converter_exit.h"
#include "converters/frame.h"
#include "converters/mkboard/cnames_reader.h"
#include "converters/mkboard/mkboard_identity.h"
#include "platform/real_host.h"

int main(int argc, char** argv) {
  platform::RealHost real;
  platform::Host host = real.host();
  // Windows only on a terminal; otherwise progress comes as plain lines.
  converters::Frame frame(
      mkboard::kIdentity, host,
      real.screen().mode() == platform::TerminalScreen::Mode::kTerminal);
  int code = converters::kExitOk;
  std::string message;
  try {
    frame.Run(converters::ArgumentsOf(argc, argv), mkboard::ConvertCnames);
  } catch (const converters::ConverterExit& e) {
    code = e.code;
    message = e.message;
  }
  return frame.Finish(code, message);
}
