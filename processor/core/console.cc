/*
 * Puts short texts at fixed columns of the current row and passes clearing, the bell and tones
 * straight on to the screen.
 */
#include "processor/core/console.h"

#include <string>

namespace velt {

void Console::ShowInfo(std::string_view value) {
  Column(kInfoColumn);
  std::string bracketed = "[";
  bracketed += value;
  bracketed += ']';
  Print(bracketed);
}

void Console::ShowInfoLine(std::string_view value) {
  ShowInfo(value);
  PrintLine();
}

void Console::ShowAt(int column, int colour, std::string_view text) {
  // Color() overwrites fg_, so the old value has to be kept before the call.
  int old = fg_;
  Column(column);
  Color(colour);
  Print(text);
  Color(old);
}

void Console::Clear() { screen_.ClearWindow(); }

void Console::Bell() { screen_.Bell(); }

void Console::Tone(int hertz, int milliseconds) {
  screen_.Tone(hertz, milliseconds);
}

}  // namespace velt
