#include "converters/converter_exit.h"

namespace converters {

std::string ExitMessage(int code, std::string_view first,
                        std::string_view second) {
  std::string a(first), b(second);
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
      return a;
  }
}

void Fail(int code, std::string_view first, std::string_view second) {
  throw ConverterExit{code, ExitMessage(code, first, second)};
}

}  // namespace converters
