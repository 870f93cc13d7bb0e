// The PC text screen: 80 columns by Rows() rows, colour attributes, a
// scrolling window limited to a range of rows, and the speaker.
//
// Rows and columns count from 1. Attributes are PC text attributes:
// background * 16 + foreground, plus 0x80 for a blinking character.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kScreenColumns = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Rows the display really has (the program probes it with SetWindow).
  virtual int Rows() const = 0;

  // Limits scrolling to rows top..bottom. Refused (false, nothing changed)
  // when the display lacks those rows.
  virtual bool SetWindow(int top, int bottom) = 0;
  virtual int WindowTop() const = 0;
  virtual int WindowBottom() const = 0;

  virtual void SetAttribute(uint8_t attr) = 0;
  virtual uint8_t Attribute() const = 0;

  // Absolute cursor position.
  virtual void MoveTo(int row, int col) = 0;
  virtual int Row() const = 0;
  virtual int Col() const = 0;

  // Writes code page 437 bytes at the cursor in the current attribute. A
  // "\n" ends the line: the cursor goes to column 1 of the next row, and at
  // the bottom row of the window the window scrolls up by one row. Text that
  // reaches column 80 continues on the next line the same way.
  virtual void Write(std::string_view text) = 0;

  // Fills the window with blanks in the current attribute and puts the
  // cursor at its top left.
  virtual void ClearWindow() = 0;

  virtual void Bell() = 0;
  virtual void Tone(int hertz, int milliseconds) = 0;
  virtual void SetCursorVisible(bool visible) = 0;

  // A full-screen display of the program's own, on a terminal its alternate
  // screen: entering it leaves what the terminal showed untouched, and
  // leaving it shows that again with the cursor where it was. Nothing is
  // drawn after leaving, so that what the program writes next (a message on
  // standard error) follows where the terminal's cursor was. Without a
  // terminal nothing changes.
  virtual void SetAlternateScreen(bool on) = 0;

  // What is shown at a position (used by the converters' window layer to
  // restore what a window covered).
  virtual Cell CellAt(int row, int col) const = 0;

  // Whether writing `ch` at a position in `attr` would change nothing: the
  // cell shows it already, and so does what the display puts out. A frame
  // redrawn over itself is then left alone.
  virtual bool Shows(int row, int col, uint8_t ch, uint8_t attr) const = 0;

  // Pushes pending output to the terminal or transcript.
  virtual void Flush() = 0;
};

}  // namespace platform
