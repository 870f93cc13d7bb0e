// The processor's view of the screen: colours as foreground/background
// numbers, printing with line ends, positions and the scrolling window.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace velt {

// The column of the bracketed value on the start-up information lines.
inline constexpr int kInfoColumn = 45;

class Console {
 public:
  explicit Console(platform::Screen& screen) : screen_(screen) {}

  // Sets the foreground alone (16 and up blink); the background stays.
  // These small calls come many times a message: kept inline.
  void Color(int fg) {
    fg_ = fg & 31;
    Apply();
  }
  void Colors(int fg, int bg) {
    fg_ = fg & 31;
    bg_ = bg & 15;
    Apply();
  }
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  void Locate(int row, int col) { screen_.MoveTo(row, col); }
  // Moves to a column of the current row.
  void Column(int col) { screen_.MoveTo(screen_.Row(), col); }
  int Row() const { return screen_.Row(); }
  int Col() const { return screen_.Col(); }
  // Whether printing `ch` at row, col in the colours in force would change
  // nothing on the screen.
  bool Shows(int row, int col, char ch) const {
    return screen_.Shows(row, col, static_cast<uint8_t>(ch),
                         screen_.Attribute());
  }

  // Prints without ending the line.
  void Print(std::string_view text) { screen_.Write(text); }
  // Prints and ends the line.
  void PrintLine(std::string_view text) {
    if (text.empty()) return PrintLine();
    line_.assign(text);
    line_ += '\n';
    screen_.Write(line_);
  }
  // Ends the line, as every scrolled line is ended.
  void PrintLine() { screen_.Write("\n"); }

  // "[value]" at the information column of the current row; ShowInfoLine
  // ends the line after it.
  void ShowInfo(std::string_view value);
  void ShowInfoLine(std::string_view value);
  // Text at `column` of the current row in `colour`; the foreground in
  // force before comes back afterwards.
  void ShowAt(int column, int colour, std::string_view text);

  // Limits scrolling (and clearing) to rows top..bottom; false when the
  // screen refuses.
  bool Window(int top, int bottom) { return screen_.SetWindow(top, bottom); }
  void Clear();

  void Bell();
  void Tone(int hertz, int milliseconds);

  platform::Screen& screen() { return screen_; }

 private:
  void Apply() {
    int attr = (bg_ & 7) << 4 | (fg_ & 15) | ((fg_ & 16) ? 0x80 : 0);
    screen_.SetAttribute(static_cast<uint8_t>(attr));
  }

  platform::Screen& screen_;
  int fg_ = 7;
  int bg_ = 0;
  std::string line_;  // PrintLine's text with its line end, kept for reuse
};

}  // namespace velt
