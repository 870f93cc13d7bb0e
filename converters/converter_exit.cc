/*
 * Turns an exit code and its texts into a message and throws both as a ConverterExit. Fail words
 * its message through ExitMessage; FailSameFile shares the destination code but needs another
 * wording, so it builds its own.
 */
#include "converters/converter_exit.h"

#include "platform/cp437.h"

namespace converters {

std::string ExitMessage(int code, std::string_view first,
                        std::string_view second) {
  // Returns before the HarmlessText calls, so this text is passed on unchanged.
  if (code == kExitWindow) return std::string(first);  // the kit's own text
  std::string a = platform::HarmlessText(first);
  std::string b = platform::HarmlessText(second);
  switch (code) {
    case kExitSource:
      return "Error accessing conference file [" + a + "]";
    case kExitDestination:
      return "Error accessing file [" + a + "]";
    case kExitAlignment:
      return "CNAMES alignment error _or_ DLPATH.LST missing!\n\tCNAMES:[" + a +
             "]\n\tDLPATH:[" + b + "]";
    case kExitSwitch:
      return "Unknown command switch [" + a + "]";
    default:
      // kExitOk lands here too; Fail's default text leaves its message empty.
      return a;
  }
}

void Fail(int code, std::string_view first, std::string_view second) {
  throw ConverterExit{code, ExitMessage(code, first, second)};
}

void FailSameFile(std::string_view name) {
  throw ConverterExit{kExitDestination,
                      "Source and destination are the same file [" +
                          platform::HarmlessText(name) + "]"};
}

}  // namespace converters
