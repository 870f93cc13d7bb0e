#include "processor/core/second_wait.h"

namespace velt {

namespace {

// Bounded so that a clock that stands still cannot hang the run.
constexpr int kMaxIdles = 200;

}  // namespace

void WaitForNextSecond(platform::Clock& clock) {
  int start = clock.Now().second;
  for (int i = 0; i < kMaxIdles && clock.Now().second == start; ++i)
    clock.Idle();
}

int WaitForKeyOrNextSecond(platform::Clock& clock, platform::Keyboard& keys,
                           const NotedSecond& noted) {
  for (int i = 0;; ++i) {
    int key = keys.ReadKey();
    if (key != platform::kNoKey) return key;
    if (noted.second == NotedSecond::kNone || i >= kMaxIdles ||
        clock.Now().second != noted.second)
      return platform::kNoKey;
    clock.Idle();
  }
}

}  // namespace velt
