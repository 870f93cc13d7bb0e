#include "platform/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/stop_signals.h"

namespace platform::terminal_restore {

namespace {

// Plain static storage: the signal handler may read it at any moment. The
// screen's bytes are kept twice, so that the handler always finds one whole
// copy while the other is being written.
struct ScreenBytes {
  char bytes[128];
  size_t length = 0;
};
ScreenBytes screenCopies[2];
volatile sig_atomic_t screenCopy = -1;  // the copy in force; -1 none
int screenFd = -1;

volatile sig_atomic_t termiosSet = 0;
int termiosFd = -1;
struct termios savedTermios;

// Stop requests (stop_signals.h).
volatile sig_atomic_t catchStops = 0;
volatile sig_atomic_t stopSignal = 0;  // the first stop signal; 0 none

bool IsStopSignal(int sig) {
  return sig == SIGINT || sig == SIGTERM || sig == SIGHUP;
}

void EndNow(int sig) {
  RestoreNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnSignal(int sig) {
  if (catchStops && IsStopSignal(sig)) {
    if (stopSignal == 0) {
      stopSignal = sig;
      return;
    }
    // A stop is pending: the same signal again means "now"; another kind
    // adds nothing to the stop already on its way.
    if (stopSignal != sig) return;
  }
  EndNow(sig);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreNow);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0) continue;
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int other : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      sigaddset(&sa.sa_mask, other);
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void SetScreenReset(int fd, std::string_view bytes) {
  InstallOnce();
  int next = screenCopy == 0 ? 1 : 0;
  ScreenBytes& copy = screenCopies[next];
  copy.length =
      bytes.size() < sizeof copy.bytes ? bytes.size() : sizeof copy.bytes;
  std::memcpy(copy.bytes, bytes.data(), copy.length);
  screenFd = fd;
  screenCopy = next;
}

void ClearScreenReset() { screenCopy = -1; }

void SetTermios(int fd, const struct termios& saved) {
  InstallOnce();
  termiosSet = 0;
  termiosFd = fd;
  savedTermios = saved;
  termiosSet = 1;
}

void ClearTermios() { termiosSet = 0; }

void RestoreNow() {
  int copy = screenCopy;
  if (copy >= 0) {
    screenCopy = -1;
    ssize_t ignored =
        write(screenFd, screenCopies[copy].bytes, screenCopies[copy].length);
    (void)ignored;
  }
  if (termiosSet) {
    termiosSet = 0;
    tcsetattr(termiosFd, TCSANOW, &savedTermios);
  }
}

}  // namespace platform::terminal_restore

namespace platform {

void CatchStopSignals() {
  terminal_restore::InstallOnce();
  terminal_restore::catchStops = 1;
}

bool StopRequested() { return terminal_restore::stopSignal != 0; }

}  // namespace platform
