// The one-second waits of the polling loops and pauses.
#pragma once

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace velt {

// Waits until the clock's seconds value changes (at most about a second).
void WaitForNextSecond(platform::Clock& clock);

// The second a pause last noted; none before the first note.
struct NotedSecond {
  static constexpr int kNone = -1;
  int second = kNone;

  void Note(platform::Clock& clock) { second = clock.Now().second; }
};

// Polls the keyboard until a key comes or the clock's seconds differ from
// the noted one, and returns the key (kNoKey when the second changed). With
// no second noted yet, looks at the keyboard once.
int WaitForKeyOrNextSecond(platform::Clock& clock, platform::Keyboard& keys,
                           const NotedSecond& noted);

}  // namespace velt
