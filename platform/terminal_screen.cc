#include "platform/terminal_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp437.h"
#include "platform/real_environment.h"
#include "platform/terminal_restore.h"

namespace platform {

namespace ansi {

std::string CursorTo(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string ScrollRegion(int top, int bottom) {
  return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

int AnsiColor(int pcColor) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pcColor & 7];
}

std::string Sgr(uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  std::string s = "\x1b[0;";
  s += std::to_string((fg < 8 ? 30 : 90) + AnsiColor(fg));
  s += ";";
  s += std::to_string(40 + AnsiColor(bg));
  if (attr & 0x80) s += ";5";
  s += "m";
  return s;
}

}  // namespace ansi

namespace {

// What the destructor (or the exit and signal handlers) write to give the
// terminal back.
std::string ResetBytes() {
  std::string s(ansi::kResetAttributes);
  s += ansi::kResetScrollRegion;
  s += ansi::kShowCursor;
  return s;
}

// The cursor to the start of the line below row `lastUsed` (the terminal
// scrolls when that is its last row); to the top when nothing was used.
std::string BelowRow(int lastUsed) {
  if (lastUsed < 1) return ansi::CursorTo(1, 1);
  return ansi::CursorTo(lastUsed, 1) + "\r\n";
}

// A row's 80 columns as a transcript line: trailing blanks (and NULs,
// which show as blanks) removed.
std::string_view TranscriptLine(std::string_view columns) {
  size_t end = columns.size();
  while (end > 0 && (columns[end - 1] == ' ' || columns[end - 1] == '\0'))
    --end;
  return columns.substr(0, end);
}

}  // namespace

int TerminalRows(int fd) {
  struct winsize ws {};
  if (!isatty(fd) || ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0)
    return kMinTerminalRows;
  return std::clamp(static_cast<int>(ws.ws_row), kMinTerminalRows,
                    kMaxTerminalRows);
}

TerminalScreen::TerminalScreen(int fd)
    : TerminalScreen(fd, isatty(fd) ? Mode::kTerminal : Mode::kTranscript,
                     isatty(fd) ? TerminalRows(fd) : kMinTerminalRows) {}

TerminalScreen::TerminalScreen(int fd, Mode mode, int rows)
    : GridScreen(rows),
      fd_(fd),
      mode_(mode),
      pending_((static_cast<size_t>(rows) + 1) * kScreenColumns + 32, ' '),
      pendingRows_(static_cast<size_t>(rows) / 64 + 1, 0) {}

TerminalScreen::~TerminalScreen() {
  if (mode_ == Mode::kTranscript) {
    EmitAll();
    Drain();
    return;
  }
  terminal_restore::ClearScreenReset();
  // Nothing of ours is on the terminal: leave its cursor alone.
  if (!drawn_ || left_) return;
  if (alternate_) {
    OnAlternateScreen(false);
    return;
  }
  out_ += ansi::kResetAttributes;
  if (regionTop_ != 0) out_ += ansi::kResetScrollRegion;  // homes the cursor
  // Leave the terminal's cursor where the next shell prompt belongs: below
  // everything the program showed, and below the text left of its cursor.
  out_ += BelowRow(std::max(lastUsedRow_, Col() > 1 ? Row() : Row() - 1));
  out_ += ansi::kShowCursor;
  WriteAll(fd_, out_.view());
  out_.clear();
}

// ---- The public operations: the grid does the work, then output is sent.
// (Setting the window sends nothing: the scroll region goes out with the
// first scroll in it.)

void TerminalScreen::ClearWindow() {
  GridScreen::ClearWindow();
  Send();
}

void TerminalScreen::Bell() {
  GridScreen::Bell();
  Send();
}

void TerminalScreen::Tone(int hertz, int milliseconds) {
  GridScreen::Tone(hertz, milliseconds);
  Send();
}

void TerminalScreen::SetCursorVisible(bool visible) {
  GridScreen::SetCursorVisible(visible);
  Send();
}

void TerminalScreen::SetAlternateScreen(bool on) {
  GridScreen::SetAlternateScreen(on);
  Send();
}

void TerminalScreen::Flush() {
  GridScreen::Flush();
  Send();
  Drain();
}

void TerminalScreen::Output::Grow(size_t n) {
  // Room for a drain's worth and more from the start, so that growing is
  // rare.
  size_t capacity = std::max({2 * capacity_, size_ + n, 2 * kDrainBytes});
  auto data = std::make_unique<char[]>(capacity);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void TerminalScreen::Drain() {
  if (out_.empty()) return;
  WriteAll(fd_, out_.view());
  out_.clear();
}

// ---- Terminal mode.

void TerminalScreen::GoTo(int row, int col) {
  if (termRow_ == row && termCol_ == col) return;
  out_ += ansi::CursorTo(row, col);
  termRow_ = row;
  termCol_ = col;
}

void TerminalScreen::UseAttribute(uint8_t attr) {
  if (termAttr_ == attr) return;
  out_ += ansi::Sgr(attr);
  termAttr_ = attr;
}

void TerminalScreen::Send() {
  if (mode_ != Mode::kTerminal) return;
  if (left_) {
    out_.clear();
    return;
  }
  if (cursorVisible_) GoTo(Row(), Col());
  if (out_.empty()) return;
  if (!alternate_ && (!drawn_ || resetRow_ != lastUsedRow_)) {
    // From the first output on, a signal or exit() still gives the terminal
    // back, the shell's prompt below the last row used.
    terminal_restore::SetScreenReset(fd_,
                                     ResetBytes() + BelowRow(lastUsedRow_));
    resetRow_ = lastUsedRow_;
  }
  drawn_ = true;
  if (out_.size() >= kDrainBytes) Drain();
}

void TerminalScreen::OnPut(int row, int col, std::string_view text,
                           uint8_t attr) {
  if (mode_ != Mode::kTranscript) return DrawPut(row, col, text, attr);
  PutPending(row, col, text);
}

void TerminalScreen::DrawPut(int row, int col, std::string_view text,
                             uint8_t attr) {
  lastUsedRow_ = std::max(lastUsedRow_, row);
  GoTo(row, col);
  UseAttribute(attr);
  out_.SetEnd(PutCp437ScreenAsUtf8(out_.Room(3 * text.size()), text));
  termCol_ = col + static_cast<int>(text.size());
  // After column 80 terminals differ (pending wrap): position anew next time.
  if (termCol_ > kScreenColumns) termRow_ = termCol_ = 0;
}

void TerminalScreen::OnScroll(int top, int bottom) {
  if (mode_ != Mode::kTerminal) return;
  if (regionTop_ != top || regionBottom_ != bottom) {
    out_ += ansi::ScrollRegion(top, bottom);
    regionTop_ = top;
    regionBottom_ = bottom;
    termRow_ = termCol_ = 0;  // DECSTBM homes the cursor
  }
  lastUsedRow_ = std::max(lastUsedRow_, bottom);
  GoTo(bottom, 1);
  out_ += ansi::kIndex;
  // The new bottom row is blank in the current attribute.
  UseAttribute(Attribute());
  out_ += ansi::kEraseLine;
}

void TerminalScreen::OnClear(int top, int bottom) {
  if (mode_ == Mode::kTranscript) {
    EmitRows(bottom, false);
    return;
  }
  // Rows cleared to a colour of their own are part of the picture; rows
  // cleared to black are free for the shell.
  if ((Attribute() & 0x70) != 0) lastUsedRow_ = std::max(lastUsedRow_, bottom);
  UseAttribute(Attribute());
  if (top == 1 && bottom == Rows()) {
    out_ += ansi::kEraseDisplay;
    return;
  }
  for (int r = top; r <= bottom; ++r) {
    GoTo(r, 1);
    out_ += ansi::kEraseLine;
  }
}

void TerminalScreen::OnLineEnd(int fromRow) {
  if (mode_ == Mode::kTranscript) EmitRows(fromRow, true);
}

void TerminalScreen::OnBell() {
  if (mode_ == Mode::kTerminal) out_ += ansi::kBell;
}

void TerminalScreen::OnTone(int hertz, int ms) {
  // A terminal has no speaker of its own: the bell stands in for the tone.
  if (mode_ == Mode::kTerminal) out_ += ansi::kBell;
}

void TerminalScreen::OnCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (mode_ == Mode::kTerminal)
    out_ += visible ? ansi::kShowCursor : ansi::kHideCursor;
}

void TerminalScreen::OnAlternateScreen(bool on) {
  if (mode_ != Mode::kTerminal || on == alternate_) return;
  if (on) {
    out_ += ansi::kEnterAlternateScreen;
    alternate_ = true;
    left_ = false;
    // A fresh screen: position and colours must be set anew.
    termRow_ = termCol_ = 0;
    termAttr_ = -1;
    std::string reset = ResetBytes();
    reset += ansi::kLeaveAlternateScreen;
    terminal_restore::SetScreenReset(fd_, reset);
    return;
  }
  // Everything is given back while still on the alternate screen; leaving it
  // restores the terminal's own picture and cursor, which nothing may move.
  out_ += ansi::kResetAttributes;
  if (regionTop_ != 0) out_ += ansi::kResetScrollRegion;
  regionTop_ = regionBottom_ = 0;
  out_ += ansi::kShowCursor;
  out_ += ansi::kLeaveAlternateScreen;
  WriteAll(fd_, out_.view());
  out_.clear();
  terminal_restore::ClearScreenReset();
  alternate_ = false;
  left_ = true;
}

void TerminalScreen::OnFlush() {
  if (mode_ == Mode::kTranscript) EmitAll();
}

bool TerminalScreen::OutputShows(int row, int col, uint8_t ch) const {
  // A transcript row shows a character only while it is pending with it: a
  // row written out and written again goes out again.
  if (mode_ == Mode::kTranscript)
    return IsPending(row) &&
           static_cast<uint8_t>(PendingRow(row)[col - 1]) == ch;
  // On a terminal a character other than a blank is in the grid only once
  // it was drawn or scrolled there, so the terminal shows it too; a blank
  // may stand for what the terminal showed before the program, and the
  // alternate screen starts empty whatever the grid holds.
  return ch != ' ' && !alternate_ && row <= lastUsedRow_;
}

// ---- Transcript mode.

void TerminalScreen::TranscriptWrite(std::string_view text) {
  const bool lineEnd = !text.empty() && text.back() == '\n';
  const std::string_view run = lineEnd ? text.substr(0, text.size() - 1) : text;
  if (!FitsRow(run)) return GridScreen::Write(text);
  PutPending(Row(), Col(), run);
  PlaceRun(run);
  if (lineEnd) TranscriptLineEnd();
}

void TerminalScreen::AppendLine(std::string_view columns) {
  // A pending row has room behind it (pending_ is padded).
  char* end = PutPaddedCp437ScreenAsUtf8(out_.Room(3 * kScreenColumns + 33),
                                         columns.substr(0, kScreenColumns));
  *end++ = '\n';
  out_.SetEnd(end);
}

void TerminalScreen::EmitRows(int row, bool thisRow) {
  const int last = thisRow ? row - 1 : row;
  // Mostly a line end with no row above it pending: told by one word.
  const bool noneAbove =
      last < 0 ||
      (last < 63 && (pendingRows_[0] & ((uint64_t{2} << last) - 1)) == 0);
  for (size_t w = 0; !noneAbove && w < pendingRows_.size(); ++w) {
    const int base = static_cast<int>(w) * 64;
    if (base > last) break;
    for (uint64_t bits = pendingRows_[w]; bits != 0; bits &= bits - 1) {
      int r = base + std::countr_zero(bits);
      if (r > last) break;
      SetPending(r, false);
      std::string_view line = TranscriptLine({PendingRow(r), kScreenColumns});
      if (!line.empty()) AppendLine(line);
    }
  }
  if (thisRow) {
    if (IsPending(row)) {
      SetPending(row, false);
      AppendLine(TranscriptLine({PendingRow(row), kScreenColumns}));
    } else {
      out_ += '\n';
    }
  }
  if (out_.size() >= kDrainBytes) Drain();
}

void TerminalScreen::EmitAll() { EmitRows(Rows(), false); }

}  // namespace platform
