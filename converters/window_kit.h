// The small window layer the converters draw with, on the platform screen:
// bordered windows that save and restore what they cover, text placed in a
// window, and a formatted print with colour escapes that scrolls.
//
// Coordinates here count from 0 (row 0 is the top screen row, column 0 the
// leftmost), as the converters' screen layout is written; the platform
// screen counts from 1, and Put() is the one place that adds the 1. Inner
// coordinates count from the first cell inside the border.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace converters {

enum class KitError { kNone, kMemory, kCoordinates, kBoxType };

// "Memory allocation error", "Invalid coordinates", "Invalid box type".
std::string_view KitErrorText(KitError e);

inline constexpr int kSingleLineBox = 0;

// Escapes understood by Print.
inline constexpr char kEsc = 0x1B;
// ESC "F" c: foreground c mod 8, background and intensity kept.
// ESC "-" / ESC "+": attribute value lowered / raised by one.

// The attribute shown for `attr` on a monochrome display: light grey
// backgrounds become reverse video, bright foregrounds bright white on
// black, the rest light grey on black; blink is kept.
uint8_t MonochromeAttribute(uint8_t attr);

class WindowKit {
 public:
  // Takes the display's rows as 25, 43, 50 or 60 (any other count as 25)
  // and its 80 columns.
  WindowKit(platform::Screen& screen, bool monochrome);
  ~WindowKit();

  int rows() const { return rows_; }
  int columns() const { return platform::kScreenColumns; }

  // Opens a window over rows top..bottom and columns left..right (border
  // included), draws its border and clears its interior, and makes it the
  // active one. Returns its handle, or -1 with lastError() set.
  int Open(int top, int left, int bottom, int right, int boxType,
           uint8_t borderAttr, uint8_t interiorAttr);
  void Activate(int handle);
  // Closes every window, most recent first, restoring what each covered.
  void CloseAll();
  KitError lastError() const { return error_; }

  // In the active window: text at an inner position, cut at the border.
  void PrintAt(int innerRow, int innerCol, uint8_t attr, std::string_view text);
  // Text centred on an inner row: its left edge at half the inner width
  // minus half its length, both rounded down.
  void Centre(int innerRow, uint8_t attr, std::string_view text);
  // Prints at the active window's cursor in its current attribute, which
  // the escapes change. "\n" starts the next inner row; on the last one the
  // interior scrolls up by one row. Text past the right border is dropped.
  void Print(std::string_view text);

 private:
  struct Window {
    int top, left, bottom, right;
    uint8_t border, interior;
    uint8_t attr;    // current attribute of Print
    int curRow = 0;  // Print's cursor, inner coordinates
    int curCol = 0;
    std::vector<platform::Cell> saved;  // what the window covers
  };

  int InnerHeight(const Window& w) const { return w.bottom - w.top - 1; }
  int InnerWidth(const Window& w) const { return w.right - w.left - 1; }
  void Put(int row, int col, uint8_t attr, std::string_view text);
  void PutInner(Window& w, int innerRow, int innerCol, uint8_t attr,
                std::string_view text);
  void NewLine(Window& w);
  Window* active();

  platform::Screen& screen_;
  bool monochrome_;
  int rows_;
  std::vector<Window> windows_;
  int active_ = -1;
  KitError error_ = KitError::kNone;
};

}  // namespace converters
