// A screen held as a grid of cells: the model that the terminal writer and
// the test fake share. It does the cursor, window and scrolling arithmetic;
// subclasses learn of every change to what is shown through the protected
// hooks.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace platform {

class GridScreen : public Screen {
 public:
  explicit GridScreen(int rows);

  int Rows() const override { return rows_; }
  bool SetWindow(int top, int bottom) override;
  int WindowTop() const override { return top_; }
  int WindowBottom() const override { return bottom_; }
  void SetAttribute(uint8_t attr) override;
  uint8_t Attribute() const override { return attr_; }
  void MoveTo(int row, int col) override {
    row_ = std::clamp(row, 1, rows_);
    col_ = std::clamp(col, 1, kScreenColumns);
    wrapPending_ = false;
  }
  int Row() const override { return row_; }
  int Col() const override { return col_; }
  // A single character (a window side, a flag, a mark) or a line end
  // alone is most of the writes: placed without the run search.
  void Write(std::string_view text) override {
    if (text.size() == 1) {
      if (text[0] == '\n') return NewLine();
      if (!wrapPending_) return PutOne(text);
    }
    WriteRuns(text);
  }
  void ClearWindow() override;
  void Bell() override { OnBell(); }
  void Tone(int hertz, int milliseconds) override {
    OnTone(hertz, milliseconds);
  }
  void SetCursorVisible(bool visible) override { OnCursorVisible(visible); }
  void SetAlternateScreen(bool on) override { OnAlternateScreen(on); }
  Cell CellAt(int row, int col) const override;
  bool Shows(int row, int col, uint8_t ch, uint8_t attr) const override;
  void Flush() override { OnFlush(); }

  // The text of a row (80 characters) and a piece of it.
  std::string RowText(int row) const;
  std::string TextAt(int row, int col, int length) const;

 protected:
  // Called after a run of characters was placed on one row.
  virtual void OnPut(int /*row*/, int /*col*/, std::string_view /*text*/,
                     uint8_t /*attr*/) {}
  // Called after rows top..bottom scrolled up by one row.
  virtual void OnScroll(int /*top*/, int /*bottom*/) {}
  // Called after the window top..bottom was cleared.
  virtual void OnClear(int /*top*/, int /*bottom*/) {}
  // Called after the cursor moved to the next row by a line end.
  virtual void OnLineEnd(int /*fromRow*/) {}
  virtual void OnBell() {}
  virtual void OnTone(int /*hertz*/, int /*ms*/) {}
  virtual void OnCursorVisible(bool /*visible*/) {}
  virtual void OnAlternateScreen(bool /*on*/) {}
  virtual void OnFlush() {}
  // Whether the output, too, shows the cell at row, col as the grid does
  // (Shows asks it once the grid holds the character).
  virtual bool OutputShows(int /*row*/, int /*col*/, uint8_t /*ch*/) const {
    return true;
  }
  // A line end without telling the hooks (the caller does its own part):
  // the cursor to the start of the next row, the window scrolling up when
  // it was at its bottom; whether it scrolled.
  bool MoveToNextLine();
  // Whether a character was placed in column 80 and the line moves on
  // with the next.
  bool WrapPending() const { return wrapPending_; }
  // Whether `text` goes on the cursor's row as one run, as most writes
  // do: it is not empty, holds no line end, no wrap is pending and it
  // reaches column 80 at most.
  bool FitsRow(std::string_view text) const {
    const size_t n = text.size();
    if (n == 0 || wrapPending_ ||
        n > static_cast<size_t>(kScreenColumns - col_ + 1))
      return false;
    return RunLength(text.data(), n) == n;
  }
  // Places such a run in the grid without telling the hooks (the caller
  // does its own part) and moves the cursor behind it.
  void PlaceRun(std::string_view text) {
    const size_t n = text.size();
    const size_t at = At(row_, col_);
    if (n == 1) {
      chars_[at] = static_cast<uint8_t>(text[0]);
      attrs_[at] = attr_;
    } else {
      std::memcpy(chars_.data() + at, text.data(), n);
      std::memset(attrs_.data() + at, attr_, n);
    }
    col_ += static_cast<int>(n);
    if (col_ > kScreenColumns) {
      col_ = kScreenColumns;
      wrapPending_ = true;
    }
  }
  // Whether the grid holds `ch` in `attr` at a position (Shows without
  // asking the output).
  bool GridShows(int row, int col, uint8_t ch, uint8_t attr) const {
    if (row < 1 || row > rows_ || col < 1 || col > kScreenColumns) return false;
    const size_t at = At(row, col);
    return chars_[at] == ch && attrs_[at] == attr;
  }

 private:
  void NewLine();
  void WriteRuns(std::string_view text);
  // One character, not a line end, at the cursor with no wrap pending.
  void PutOne(std::string_view ch) {
    const int col = col_;
    PlaceRun(ch);
    OnPut(row_, col, ch, attr_);
  }
  // The bytes of the `size` at `text` before a line end: short runs are
  // looked at in place, longer ones by the library's search.
  static size_t RunLength(const char* text, size_t size) {
    if (size <= 8) {
      size_t n = 0;
      while (n < size && text[n] != '\n') ++n;
      return n;
    }
    const void* end = std::memchr(text, '\n', size);
    return end == nullptr
               ? size
               : static_cast<size_t>(static_cast<const char*>(end) - text);
  }
  size_t At(int row, int col) const {
    return static_cast<size_t>(rowStart_[static_cast<size_t>(row - 1)]) +
           static_cast<size_t>(col - 1);
  }

  int rows_;
  int top_ = 1;
  int bottom_;
  int row_ = 1;
  int col_ = 1;
  bool wrapPending_ = false;  // a character was placed in column 80
  uint8_t attr_ = 0x07;
  // The characters and their attributes in two planes, 80 cells a row: a
  // run of text is then one copy and one fill. Where each screen row's
  // cells start: scrolling a window moves these, not the cells.
  std::vector<uint8_t> chars_;
  std::vector<uint8_t> attrs_;
  std::vector<uint32_t> rowStart_;
};

}  // namespace platform
