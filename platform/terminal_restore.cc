#include "platform/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform::terminal_restore {

namespace {

// Plain static storage: the signal handler may read it at any moment.
volatile sig_atomic_t screenSet = 0;
int screenFd = -1;
char screenBytes[64];
size_t screenLength = 0;

volatile sig_atomic_t termiosSet = 0;
int termiosFd = -1;
struct termios savedTermios;

void OnSignal(int sig) {
  RestoreNow();
  signal(sig, SIG_DFL);
  raise(sig);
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
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void SetScreenReset(int fd, std::string_view bytes) {
  InstallOnce();
  screenSet = 0;
  screenFd = fd;
  screenLength =
      bytes.size() < sizeof screenBytes ? bytes.size() : sizeof screenBytes;
  std::memcpy(screenBytes, bytes.data(), screenLength);
  screenSet = 1;
}

void ClearScreenReset() { screenSet = 0; }

void SetTermios(int fd, const struct termios& saved) {
  InstallOnce();
  termiosSet = 0;
  termiosFd = fd;
  savedTermios = saved;
  termiosSet = 1;
}

void ClearTermios() { termiosSet = 0; }

void RestoreNow() {
  if (screenSet) {
    screenSet = 0;
    ssize_t ignored = write(screenFd, screenBytes, screenLength);
    (void)ignored;
  }
  if (termiosSet) {
    termiosSet = 0;
    tcsetattr(termiosFd, TCSANOW, &savedTermios);
  }
}

}  // namespace platform::terminal_restore
