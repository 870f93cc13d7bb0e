#include "platform/grid_screen.h"

#include <algorithm>
#include <cstring>

namespace platform {

GridScreen::GridScreen(int rows)
    : rows_(rows),
      bottom_(rows),
      chars_(static_cast<size_t>(rows) * kScreenColumns, ' '),
      attrs_(static_cast<size_t>(rows) * kScreenColumns, 0x07),
      rowStart_(static_cast<size_t>(rows)) {
  for (size_t r = 0; r < rowStart_.size(); ++r)
    rowStart_[r] = static_cast<uint32_t>(r * kScreenColumns);
}

bool GridScreen::SetWindow(int top, int bottom) {
  if (top < 1 || bottom > rows_ || top > bottom) return false;
  top_ = top;
  bottom_ = bottom;
  return true;
}

void GridScreen::SetAttribute(uint8_t attr) { attr_ = attr; }

bool GridScreen::MoveToNextLine() {
  wrapPending_ = false;
  col_ = 1;
  if (row_ != bottom_) {
    if (row_ < rows_) ++row_;
    return false;
  }
  // The window's rows move up by one: the top row's cells become the new
  // bottom row, blank.
  uint32_t* rows = rowStart_.data() + (top_ - 1);
  const size_t moved = static_cast<size_t>(bottom_ - top_);
  const uint32_t freed = rows[0];
  std::memmove(rows, rows + 1, moved * sizeof *rows);
  rows[moved] = freed;
  std::memset(chars_.data() + freed, ' ', kScreenColumns);
  std::memset(attrs_.data() + freed, attr_, kScreenColumns);
  return true;
}

void GridScreen::NewLine() {
  const int from = row_;
  const bool scrolled = MoveToNextLine();
  OnLineEnd(from);
  if (scrolled) OnScroll(top_, bottom_);
}

void GridScreen::WriteRuns(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      NewLine();
      ++i;
      continue;
    }
    // Like the PC BIOS teletype, a line that was filled to column 80 moves
    // on only when the next character arrives, so a frame character can sit
    // in the last column of the last window row without scrolling it.
    if (wrapPending_) NewLine();
    // Place the run up to the next line end or the right edge; only the
    // part that fits is searched, so a long text costs its length.
    size_t n =
        RunLength(text.data() + i,
                  std::min(text.size() - i,
                           static_cast<size_t>(kScreenColumns - col_ + 1)));
    const int startCol = col_;
    const std::string_view run = text.substr(i, n);
    PlaceRun(run);
    OnPut(row_, startCol, run, attr_);
    i += n;
  }
}

void GridScreen::ClearWindow() {
  for (int r = top_; r <= bottom_; ++r) {
    const size_t first = At(r, 1);
    std::memset(chars_.data() + first, ' ', kScreenColumns);
    std::memset(attrs_.data() + first, attr_, kScreenColumns);
  }
  row_ = top_;
  col_ = 1;
  wrapPending_ = false;
  OnClear(top_, bottom_);
}

Cell GridScreen::CellAt(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > kScreenColumns) return {};
  size_t at = At(row, col);
  return Cell{chars_[at], attrs_[at]};
}

bool GridScreen::Shows(int row, int col, uint8_t ch, uint8_t attr) const {
  return GridShows(row, col, ch, attr) && OutputShows(row, col, ch);
}

std::string GridScreen::RowText(int row) const {
  return TextAt(row, 1, kScreenColumns);
}

std::string GridScreen::TextAt(int row, int col, int length) const {
  std::string s;
  for (int c = col; c < col + length && c <= kScreenColumns; ++c)
    s.push_back(static_cast<char>(CellAt(row, c).ch));
  return s;
}

}  // namespace platform
