// The keyboard, read one key at a time without waiting.
#pragma once

namespace platform {

inline constexpr int kNoKey = -1;
inline constexpr int kEscKey = 27;

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // The next waiting key as its byte value, or kNoKey when none is waiting.
  // Never blocks. Without a terminal no key is ever pressed.
  virtual int ReadKey() = 0;

  // Drops every key that is waiting.
  virtual void Discard() = 0;
};

}  // namespace platform
