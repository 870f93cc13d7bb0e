// The numbers of one conference while its messages are imported: the
// number the next stored message will get (predicted, for the screen and
// the logs) and the conference's export pointer.
//
// The pointer follows the stored messages only while it is at the top of
// the base: when every older local message has been exported, a message
// this import stores must not count as a new local one for export, so the
// pointer moves onto it. It moves only for a message really stored, and
// onto the number the base really gave it, so that a message trashed or
// refused after it was numbered, or a number another node took between
// the prediction and the append, never carries the pointer past a local
// message that export has not sent.
#pragma once

#include <cstdint>
#include <functional>

namespace velt {

class ConferenceNumbers {
 public:
  // A conference begins: the pointer as its record holds it, nothing
  // predicted yet.
  void Begin(int32_t pointer);

  int32_t predicted() const { return predicted_; }
  int32_t pointer() const { return pointer_; }

  // Numbers the next message: one above the base's highest number, which
  // `readHighest` gives, when nothing is predicted yet or in SLOW mode
  // (another node may have appended since); otherwise one above the last
  // prediction.
  void Number(int16_t speedMode, const std::function<int32_t()>& readHighest);
  // The message numbered last is not stored after all (trashed): the next
  // one gets its number.
  void TakeBack();
  // The message numbered last was appended and got `number` (below 1 when
  // the base refused it).
  void Stored(double number);

 private:
  int32_t predicted_ = 0;
  int32_t pointer_ = 0;
};

}  // namespace velt
