// Runs a built program on a new pseudo-terminal, for the black-box tests of
// what the programs show on a terminal and leave it as.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

namespace blackbox {

struct TerminalResult {
  int exitCode = -1;         // -1 when killed or not ended in time
  std::string shown;         // everything written to the terminal
  struct termios before {};  // the terminal's modes before the run
  struct termios after {};   // and after it
};

// `program` (a name under BinDir()) with `args` in `dir`, its standard
// input, output and error on a terminal of `rows` × 80 that this process
// keeps open; the environment holds TERM=xterm and PATH only. `signal` is
// sent once the terminal shows `marker` (none when `signal` is 0).
TerminalResult RunOnTerminal(const std::string& program,
                             const std::vector<std::string>& args,
                             const std::string& dir, int rows = 25,
                             const std::string& marker = "", int signal = 0);

}  // namespace blackbox
