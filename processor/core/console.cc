#include "processor/core/console.h"

#include <string>

namespace velt {

void Console::Apply() {
  int attr = (bg_ & 7) << 4 | (fg_ & 15) | ((fg_ & 16) ? 0x80 : 0);
  screen_.SetAttribute(static_cast<uint8_t>(attr));
}

void Console::Color(int fg) {
  fg_ = fg & 31;
  Apply();
}

void Console::Colors(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 15;
  Apply();
}

void Console::Locate(int row, int col) { screen_.MoveTo(row, col); }

void Console::Column(int col) { screen_.MoveTo(screen_.Row(), col); }

void Console::Print(std::string_view text) { screen_.Write(text); }

void Console::PrintLine(std::string_view text) {
  if (text.empty()) {  // a line end alone, as every scrolled line is ended
    screen_.Write("\n");
    return;
  }
  line_.assign(text);
  line_ += '\n';
  screen_.Write(line_);
}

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
  int old = fg_;
  Column(column);
  Color(colour);
  Print(text);
  Color(old);
}

bool Console::Window(int top, int bottom) {
  return screen_.SetWindow(top, bottom);
}

void Console::Clear() { screen_.ClearWindow(); }

void Console::Bell() { screen_.Bell(); }

void Console::Tone(int hertz, int milliseconds) {
  screen_.Tone(hertz, milliseconds);
}

}  // namespace velt
