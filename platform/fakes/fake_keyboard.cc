/*
 * Hands out waiting keys in order, first adding any key scheduled for this read.
 */
#include "platform/fakes/fake_keyboard.h"

namespace platform {

int FakeKeyboard::ReadKey() {
  ++reads_;
  auto it = scheduled_.find(reads_);
  if (it != scheduled_.end()) {
    waiting_.push_back(it->second);
    scheduled_.erase(it);
  }
  if (waiting_.empty()) return kNoKey;
  int k = waiting_.front();
  waiting_.pop_front();
  return k;
}

void FakeKeyboard::Discard() {
  ++discards_;
  // Scheduled keys are kept and still arrive.
  waiting_.clear();
}

}  // namespace platform
