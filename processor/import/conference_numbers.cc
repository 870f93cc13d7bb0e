/*
 * Number predicts the next message's number; TakeBack then undoes that, or Stored replaces it with
 * the number the base gave.
 */
#include "processor/import/conference_numbers.h"

#include "common/numbers.h"
#include "processor/stores/message_base_writer.h"

namespace velt {

void ConferenceNumbers::Begin(int32_t pointer) {
  pointer_ = pointer;
  predicted_ = 0;
}

void ConferenceNumbers::Number(int16_t speedMode,
                               const std::function<int32_t()>& readHighest) {
  if (predicted_ < 1 || speedMode < kFastMode) predicted_ = readHighest();
  if (predicted_ < INT32_MAX) ++predicted_;
}

void ConferenceNumbers::TakeBack() { --predicted_; }

void ConferenceNumbers::Stored(double number) {
  if (number < 1) {
    TakeBack();
    return;
  }
  int32_t got = static_cast<int32_t>(common::RoundHalfEven(number));
  // From pointer 40, number 41 moves it on; from 35 it stays. The INT32_MAX test keeps the sum
  // from overflowing.
  if (pointer_ < INT32_MAX && pointer_ + 1 == got) pointer_ = got;
  predicted_ = got;
}

}  // namespace velt
