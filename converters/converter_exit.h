// How a converter run ends early: one exception type, thrown by `Fail` (or
// by the frame itself) and caught only in each program's main, which hands
// it to Frame::Finish for the exit step and returns the code.
#pragma once

#include <string>
#include <string_view>

namespace converters {

// The exit codes a batch file tests with ERRORLEVEL; they never change.
inline constexpr int kExitOk = 0;
inline constexpr int kExitWindow = 1;       // a window cannot be opened
inline constexpr int kExitSource = 4;       // source file unusable
inline constexpr int kExitDestination = 5;  // destination unusable
inline constexpr int kExitAlignment = 6;    // CNAMES block misaligned
inline constexpr int kExitSwitch = 8;       // unknown command switch

struct ConverterExit {
  int code = kExitOk;
  std::string message;  // empty for code 0
};

// The message for `code` filled with the texts it names: the kit's error
// text (1), the source name (4, 6), the destination name (5), the DLPATH
// line (6, second text) or the rest of the switch argument (8). Names and
// lines come from outside and are shown harmless (platform::HarmlessText):
// a control byte in a CNAMES line never reaches the terminal.
std::string ExitMessage(int code, std::string_view first,
                        std::string_view second = {});

// Ends the run with `code` and its message.
[[noreturn]] void Fail(int code, std::string_view first = {},
                       std::string_view second = {});

// Ends the run with code 5 when the destination is the source itself, which
// the conversion would overwrite with the table before reading it.
[[noreturn]] void FailSameFile(std::string_view name);

}  // namespace converters
