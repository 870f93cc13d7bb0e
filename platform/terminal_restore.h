// Gives the terminal back when the program ends without running the screen's
// and keyboard's destructors: at exit() and on SIGINT, SIGTERM, SIGHUP and
// SIGQUIT (only where the signal still had its default action), unless
// stop_signals.h turned the signal into a stop request. Internal to the
// platform layer.
#pragma once

#include <termios.h>

#include <string_view>

namespace platform::terminal_restore {

// The bytes that reset the display (colours, scroll region, cursor) and
// put the cursor where the shell's prompt belongs. Up to 127 bytes are
// kept; setting them anew while a signal arrives leaves either the old or
// the new bytes in force.
void SetScreenReset(int fd, std::string_view bytes);
void ClearScreenReset();

// The terminal settings to put back on `fd`.
void SetTermios(int fd, const struct termios& saved);
void ClearTermios();

// Carries out whatever is registered (async-signal-safe) and forgets it.
void RestoreNow();

}  // namespace platform::terminal_restore
