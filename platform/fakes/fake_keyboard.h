// Scripted keys. A key may be scheduled to "arrive" on a given read, so a
// test can press ESC during the third sharing-conflict retry.
#pragma once

#include <deque>
#include <map>

#include "platform/keyboard.h"

namespace platform {

class FakeKeyboard : public Keyboard {
 public:
  int ReadKey() override;
  void Discard() override;

  // Keys waiting now, read in order.
  void Press(int key) { waiting_.push_back(key); }
  // The key becomes available at the n-th call of ReadKey (counting from 1).
  void PressAtRead(int readNumber, int key) { scheduled_[readNumber] = key; }
  int reads() const { return reads_; }
  int discards() const { return discards_; }

 private:
  std::deque<int> waiting_;
  std::map<int, int> scheduled_;
  int reads_ = 0;
  int discards_ = 0;
};

}  // namespace platform
