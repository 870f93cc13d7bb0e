/*
 * Draws bordered windows on the platform screen and keeps them in windows_ in order of opening, so
 * that a handle is an index into it. Open saves the cells it will cover before it draws, and
 * CloseAll restores from the back, which lets overlapping windows uncover each other correctly.
 * PrintAt, Centre and Print work on the window active_ selects; their text is clipped by PutInner
 * and then drawn by Put, which maps the colour. Restoring and scrolling copy cells the screen
 * already shows, so they bypass Put and its mapping.
 */
#include "converters/window_kit.h"

#include <algorithm>
#include <new>
#include <string>

namespace converters {
namespace {

// Code page 437 single-line box characters.
constexpr char kTopLeft = '\xDA';      // 218
constexpr char kTopRight = '\xBF';     // 191
constexpr char kBottomLeft = '\xC0';   // 192
constexpr char kBottomRight = '\xD9';  // 217
constexpr char kHorizontal = '\xC4';   // 196
constexpr char kVertical = '\xB3';     // 179

int RecognisedRows(int rows) {
  return (rows == 25 || rows == 43 || rows == 50 || rows == 60) ? rows : 25;
}

}  // namespace

std::string_view KitErrorText(KitError e) {
  switch (e) {
    case KitError::kMemory:
      return "Memory allocation error";
    case KitError::kCoordinates:
      return "Invalid coordinates";
    case KitError::kBoxType:
      return "Invalid box type";
    case KitError::kNone:
      break;
  }
  return "";
}

// Background 7 is tested first, so 0x7F becomes 0x70 and loses its intensity, while 0x1E becomes
// 0x0F and 0x9E, with blink, 0x8F.
uint8_t MonochromeAttribute(uint8_t attr) {
  uint8_t blink = attr & 0x80;
  uint8_t background = (attr >> 4) & 0x07;
  if (background == 0x07) return blink | 0x70;
  if (attr & 0x08) return blink | 0x0F;
  return blink | 0x07;
}

WindowKit::WindowKit(platform::Screen& screen, bool monochrome)
    : screen_(screen),
      monochrome_(monochrome),
      rows_(RecognisedRows(screen.Rows())) {}

WindowKit::~WindowKit() { CloseAll(); }

// Does no clipping: Open passes positions it has checked, and PutInner text it has cut.
void WindowKit::Put(int row, int col, uint8_t attr, std::string_view text) {
  screen_.SetAttribute(monochrome_ ? MonochromeAttribute(attr) : attr);
  screen_.MoveTo(row + 1, col + 1);
  screen_.Write(text);
}

int WindowKit::Open(int top, int left, int bottom, int right, int boxType,
                    uint8_t borderAttr, uint8_t interiorAttr) {
  // The window must lie on the display the kit assumes and on the one the
  // screen really has, with room for the border.
  int lastRow = std::min(rows_, screen_.Rows()) - 1;
  // A window of two rows by two columns is the smallest accepted. It is all border, and `width -
  // 2` below is then 0, not negative.
  if (top < 0 || left < 0 || bottom > lastRow ||
      right >= platform::kScreenColumns || bottom - top < 1 ||
      right - left < 1) {
    error_ = KitError::kCoordinates;
    return -1;
  }
  if (boxType != kSingleLineBox) {
    error_ = KitError::kBoxType;
    return -1;
  }
  Window w{top,          left,         bottom, right, borderAttr,
           interiorAttr, interiorAttr, 0,      0,     {}};
  // Saving the cells and storing the window come before the first drawing, so running out of
  // memory here leaves the screen untouched.
  try {
    // Cells are stored row by row; CloseAll relies on this order when it finds a row at (r - top)
    // * width.
    w.saved.reserve(
        static_cast<size_t>((bottom - top + 1) * (right - left + 1)));
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        w.saved.push_back(screen_.CellAt(r + 1, c + 1));
    windows_.push_back(std::move(w));
  } catch (const std::bad_alloc&) {
    error_ = KitError::kMemory;
    return -1;
  }
  const Window& nw = windows_.back();
  int width = right - left + 1;
  Put(top, left, borderAttr,
      kTopLeft + std::string(width - 2, kHorizontal) + kTopRight);
  for (int r = top + 1; r < bottom; ++r) {
    Put(r, left, borderAttr, std::string(1, kVertical));
    Put(r, left + 1, interiorAttr, std::string(InnerWidth(nw), ' '));
    Put(r, right, borderAttr, std::string(1, kVertical));
  }
  Put(bottom, left, borderAttr,
      kBottomLeft + std::string(width - 2, kHorizontal) + kBottomRight);
  active_ = static_cast<int>(windows_.size()) - 1;
  error_ = KitError::kNone;
  return active_;
}

// An unknown handle leaves the active window as it is. Nothing is redrawn, so a covered window
// does not come to the front.
void WindowKit::Activate(int handle) {
  if (handle >= 0 && handle < static_cast<int>(windows_.size()))
    active_ = handle;
}

void WindowKit::CloseAll() {
  while (!windows_.empty()) {
    const Window& w = windows_.back();
    int width = w.right - w.left + 1;
    for (int r = w.top; r <= w.bottom; ++r) {
      const platform::Cell* row =
          &w.saved[static_cast<size_t>((r - w.top) * width)];
      // Each pass writes one run of equal attributes: 07 07 1F takes two writes, the second at
      // column left + 2.
      for (int k = 0; k < width;) {
        std::string run;
        int start = k;
        while (k < width && row[k].attr == row[start].attr)
          run.push_back(static_cast<char>(row[k++].ch));
        // The saved attribute is what the screen showed: no mapping again.
        screen_.SetAttribute(row[start].attr);
        screen_.MoveTo(r + 1, w.left + start + 1);
        screen_.Write(run);
      }
    }
    windows_.pop_back();
  }
  active_ = -1;
}

// The pointer leads into windows_, so it must not be kept across an Open or CloseAll.
WindowKit::Window* WindowKit::active() {
  return active_ < 0 ? nullptr : &windows_[static_cast<size_t>(active_)];
}

void WindowKit::PutInner(Window& w, int innerRow, int innerCol, uint8_t attr,
                         std::string_view text) {
  if (innerRow < 0 || innerRow >= InnerHeight(w) || innerCol < 0) return;
  // With an inner width of 10, column 7 leaves room for 3 characters. The test for room <= 0 must
  // precede the cast, which would turn a negative into a huge size.
  int room = InnerWidth(w) - innerCol;
  if (room <= 0) return;
  text = text.substr(0, std::min(text.size(), static_cast<size_t>(room)));
  if (!text.empty())
    Put(w.top + 1 + innerRow, w.left + 1 + innerCol, attr, text);
}

void WindowKit::PrintAt(int innerRow, int innerCol, uint8_t attr,
                        std::string_view text) {
  if (Window* w = active()) PutInner(*w, innerRow, innerCol, attr, text);
}

void WindowKit::Centre(int innerRow, uint8_t attr, std::string_view text) {
  Window* w = active();
  if (!w) return;
  // Nine characters in an inner width of 78 start at 39 - 4 = 35. Text too long gives a negative
  // column, raised to 0, and is cut on the right.
  int col = InnerWidth(*w) / 2 - static_cast<int>(text.size()) / 2;
  PutInner(*w, innerRow, std::max(col, 0), attr, text);
}

void WindowKit::NewLine(Window& w) {
  w.curCol = 0;
  if (w.curRow + 1 < InnerHeight(w)) {
    ++w.curRow;
    return;
  }
  // Scroll the interior up one row by copying cells: the screen's own
  // scrolling would move the border columns too.
  for (int r = w.top + 1; r < w.bottom - 1; ++r) {
    int c = w.left + 1;
    while (c < w.right) {
      platform::Cell first = screen_.CellAt(r + 2, c + 1);
      std::string run;
      int start = c;
      while (c < w.right && screen_.CellAt(r + 2, c + 1).attr == first.attr) {
        run.push_back(static_cast<char>(screen_.CellAt(r + 2, c + 1).ch));
        ++c;
      }
      screen_.SetAttribute(first.attr);
      screen_.MoveTo(r + 1, start + 1);
      screen_.Write(run);
    }
  }
  Put(w.bottom - 1, w.left + 1, w.interior, std::string(InnerWidth(w), ' '));
}

void WindowKit::Print(std::string_view text) {
  Window* w = active();
  if (!w) return;
  std::string run;
  int runCol = w->curCol;
  // Draws the pending run in the current attribute and row, so it has to run before an escape or a
  // newline changes either.
  auto flush = [&] {
    PutInner(*w, w->curRow, runCol, w->attr, run);
    run.clear();
    runCol = w->curCol;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == kEsc && i + 1 < text.size()) {
      flush();
      char op = text[++i];
      if (op == 'F' && i + 1 < text.size()) {
        uint8_t c = static_cast<uint8_t>(text[++i]);
        // The character '4' is 52, and 52 % 8 is 4, so attribute 0x1F becomes 0x1C.
        w->attr = static_cast<uint8_t>((w->attr & 0xF8) | (c % 8));
      } else if (op == '-') {
        // The whole byte is stepped: 0x10 becomes 0x0F, changing the background too, and 0 wraps
        // to 0xFF.
        w->attr = static_cast<uint8_t>(w->attr - 1);
      } else if (op == '+') {
        w->attr = static_cast<uint8_t>(w->attr + 1);
      }
      continue;
    }
    if (ch == '\n') {
      flush();
      NewLine(*w);
      runCol = w->curCol;
      continue;
    }
    run.push_back(ch);
    // The cursor also counts characters beyond the border; they stay undrawn, in later calls too,
    // until a newline resets the column.
    ++w->curCol;
  }
  flush();
}

}  // namespace converters
