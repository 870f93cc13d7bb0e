// A clock that runs fast, for the black-box runs of velt: preloaded
// (LD_PRELOAD) into the program under test, it makes every short idle wait
// of the program's polling loops count as the time asked for while taking
// almost none, so the six-second pause before processing passes in a
// fraction of a second, and the program's clock (time()) moves on by the
// waits.
//
// The program itself stays as it ships: it reads the system clock through
// the C library and waits with nanosleep, and this library answers both.
// It takes itself out of LD_PRELOAD at load, so the archivers velt starts
// run on the real clock.
#include <stdlib.h>
#include <time.h>

namespace {

// How far this process's clock is ahead of the real one.
long long aheadNs = 0;
// Each wait really takes this long, so a polling loop does not spin.
constexpr long kRealWaitNs = 100 * 1000;

__attribute__((constructor)) void TakeOutOfPreload() { unsetenv("LD_PRELOAD"); }

}  // namespace

extern "C" time_t time(time_t* out) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  long long ns = now.tv_nsec + aheadNs;
  time_t t = now.tv_sec + static_cast<time_t>(ns / 1000000000LL);
  if (out) *out = t;
  return t;
}

extern "C" int nanosleep(const struct timespec* req, struct timespec* rem) {
  if (req) aheadNs += req->tv_sec * 1000000000LL + req->tv_nsec;
  struct timespec brief = {0, kRealWaitNs};
  clock_nanosleep(CLOCK_MONOTONIC, 0, &brief, nullptr);
  if (rem) *rem = timespec{0, 0};
  return 0;
}
