// The console: the screen grid shown on the host terminal.
//
// On a terminal (kTerminal) the display is drawn with ANSI sequences:
// absolute cursor positions, SGR colours (the 16 PC colours as 30-37/90-97
// on 40-47, blink as 5), the scrolling window as a DECSTBM scroll region,
// code page 437 shown as UTF-8. However the program ends (its end,
// exit(), a signal that ends the process: terminal_restore.h) the terminal
// gets colours and scroll region reset, the cursor shown, and the cursor at
// the start of the line below the lowest row the program drew on (text, a
// scrolled window or rows cleared to a colour other than black), or below
// the text left of the program's cursor when that is lower.
//
// On a program's request the display moves to the terminal's alternate
// screen (DEC mode 1049) and back; once it is left nothing more is drawn, and
// the destructor writes nothing either. A screen that never drew anything
// writes nothing at its end.
//
// Without a terminal (kTranscript: cron, a batch file, a pipe) no escape
// sequence is written; what the program shows becomes plain lines on the
// output, a readable transcript of the run in screen order:
//   - The text put on a row since the row was last written out is its
//     "pending" text (columns never written in it are blanks).
//   - A line end writes out, top to bottom, every pending row above the row
//     it leaves and then that row (trailing blanks removed; a line end on a
//     row with nothing pending writes an empty line). So a box drawn row by
//     row and then filled in from above (the banner's title) reads as the
//     filled box, and a row is written before it scrolls out of its window.
//   - Moving the cursor writes nothing, so going back up to a row above
//     writes nothing out, and text overwritten in place ("DOSLOCK  1",
//     "DOSLOCK  2") ends as one line showing the last value.
//   - Clearing writes out the pending rows down to the bottom of the window
//     it clears; Flush and the destructor write out every pending row.
//   - Rows holding only blanks are not written out; bell, tone and cursor
//     changes write nothing.
// In both modes a character below 0x20 on the screen shows as its code page
// 437 glyph, and the output is UTF-8.
//
// Output is collected and written in large pieces: when kDrainBytes have
// gathered, at Flush() and Drain(), and at the end. One write per piece of
// a line or per message would cost more than the work it shows. The real
// host drains the screen before every wait, key read and command
// (real_host.h), so whatever the program has shown is out whenever it
// pauses, asks for a key or hands the terminal to another program.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid_screen.h"

namespace platform {

// The escape sequences the terminal mode writes.
namespace ansi {
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kEraseLine = "\x1b[2K";
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
// Cursor down one row, scrolling the region when at its bottom (IND).
inline constexpr std::string_view kIndex = "\033D";
inline constexpr std::string_view kBell = "\a";
// The alternate screen, entered (saving the cursor, cleared) and left
// (restoring what was shown and the cursor).
inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// CSI row;col H
std::string CursorTo(int row, int col);
// CSI top;bottom r
std::string ScrollRegion(int top, int bottom);
// SGR for a PC attribute: CSI 0;fg;bg[;5] m.
std::string Sgr(uint8_t attr);
// The ANSI colour index (0-7) of a PC colour 0-7 (blue 1 is ANSI 4, ...).
int AnsiColor(int pcColor);
}  // namespace ansi

inline constexpr int kMinTerminalRows = 25;
inline constexpr int kMaxTerminalRows = 60;

// The rows a terminal on `fd` has (TIOCGWINSZ), kept within 25..60; 25 when
// `fd` is no terminal or does not tell.
int TerminalRows(int fd);

class TerminalScreen final : public GridScreen {
 public:
  enum class Mode { kTerminal, kTranscript };

  // Terminal mode when `fd` is a terminal (rows from TerminalRows), else
  // transcript mode with 25 rows.
  explicit TerminalScreen(int fd = 1);
  // A chosen mode and size (tests).
  TerminalScreen(int fd, Mode mode, int rows);
  ~TerminalScreen() override;

  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  Mode mode() const { return mode_; }

  // Moves and writes come many times a message: the transcript, which
  // never sends, tests its mode here rather than in a call.
  void MoveTo(int row, int col) override {
    GridScreen::MoveTo(row, col);
    if (mode_ == Mode::kTerminal) Send();
  }
  void Write(std::string_view text) override {
    if (mode_ == Mode::kTranscript) {
      // A lone character (a window side, a flag, a mark) or line end is
      // most of the writes: placed without a call.
      if (text.size() == 1) {
        if (text[0] == '\n') return TranscriptLineEnd();
        if (WrapPending()) return GridScreen::Write(text);
        PutPending(Row(), Col(), text);
        return PlaceRun(text);
      }
      return TranscriptWrite(text);
    }
    GridScreen::Write(text);
    Send();
  }
  void ClearWindow() override;
  // The grid's answer and the output's, the latter asked without a call.
  bool Shows(int row, int col, uint8_t ch, uint8_t attr) const override {
    if (!GridShows(row, col, ch, attr)) return false;
    // The transcript's answer, asked before every message line, in place.
    if (mode_ == Mode::kTranscript)
      return IsPending(row) &&
             static_cast<uint8_t>(PendingRow(row)[col - 1]) == ch;
    return OutputShows(row, col, ch);
  }
  void Bell() override;
  void Tone(int hertz, int milliseconds) override;
  void SetCursorVisible(bool visible) override;
  void SetAlternateScreen(bool on) override;
  void Flush() override;

  // Writes what has been collected; the pending rows of the transcript
  // stay pending (a row is written out only when it is left, as above).
  void Drain();

  // Collected output past this is written at once.
  static constexpr size_t kDrainBytes = 32 * 1024;

 protected:
  void OnPut(int row, int col, std::string_view text, uint8_t attr) override;
  void OnScroll(int top, int bottom) override;
  void OnClear(int top, int bottom) override;
  void OnLineEnd(int fromRow) override;
  void OnBell() override;
  void OnTone(int hertz, int ms) override;
  void OnCursorVisible(bool visible) override;
  void OnAlternateScreen(bool on) override;
  void OnFlush() override;
  bool OutputShows(int row, int col, uint8_t ch) const override;

 private:
  // Terminal mode.
  // A put drawn on the terminal: kept out of OnPut, which the transcript
  // calls for every put and needs none of this for.
  [[gnu::noinline]] void DrawPut(int row, int col, std::string_view text,
                                 uint8_t attr);
  void GoTo(int row, int col);
  void UseAttribute(uint8_t attr);
  // Places the visible cursor; writes what was collected when it has
  // grown past kDrainBytes. Terminal mode only.
  void Send();

  // Transcript mode. Most writes are a run on one row, or one ended
  // there: placed in the grid and the pending row at once, without the
  // run loop and the put hook.
  void TranscriptWrite(std::string_view text);
  // A line end: the row it leaves (and the pending rows above it) written
  // out, as OnLineEnd does, without the hooks' calls.
  void TranscriptLineEnd() {
    const int from = Row();
    MoveToNextLine();
    EmitRows(from, true);
  }
  // Writes out the pending rows above `row`, then `row`
  // itself when `thisRow` (even when empty) and every row down to `row`
  // otherwise.
  void EmitRows(int row, bool thisRow);
  // A transcript row's text (at most 80 columns, in pending_) added to
  // the output in UTF-8 as a line.
  void AppendLine(std::string_view columns);
  void EmitAll();

  // Collected output: ANSI, or finished transcript lines. Text is added
  // at its end, or written there in place (a transcript row is converted
  // straight into it, with no buffer of its own to copy from).
  class Output {
   public:
    void operator+=(std::string_view s) {
      std::memcpy(Room(s.size()), s.data(), s.size());
      size_ += s.size();
    }
    void operator+=(char c) {
      *Room(1) = c;
      ++size_;
    }
    // At least `n` bytes of room at the end, to be written in place and
    // then taken with SetEnd.
    char* Room(size_t n) {
      if (capacity_ - size_ < n) Grow(n);
      return data_.get() + size_;
    }
    void SetEnd(const char* end) {
      size_ = static_cast<size_t>(end - data_.get());
    }
    std::string_view view() const { return {data_.get(), size_}; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }

   private:
    void Grow(size_t n);

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
  };

  int fd_;
  Mode mode_;

  Output out_;
  int termRow_ = 0;  // where the terminal's cursor is; 0 unknown
  int termCol_ = 0;
  int termAttr_ = -1;  // the SGR in effect; -1 unknown
  int regionTop_ = 0;  // the DECSTBM region set; 0 none
  int regionBottom_ = 0;
  bool cursorVisible_ = true;
  bool drawn_ = false;      // something was written to the terminal
  bool alternate_ = false;  // on the alternate screen
  bool left_ = false;       // the alternate screen was left: draw no more
  // The lowest row the program drew on (text, a scrolled window, a
  // coloured clear); 0 none. The prompt goes below it at the end.
  int lastUsedRow_ = 0;
  int resetRow_ = -1;  // lastUsedRow_ as the registered reset bytes know it

  // Transcript: each row's 80 columns, and one bit a row for whether it
  // has pending text, so that a line end finds the rows above it to write
  // out without looking at every row.
  bool IsPending(int row) const {
    return (pendingRows_[static_cast<size_t>(row) / 64] >> (row % 64)) & 1;
  }
  void SetPending(int row, bool on) {
    uint64_t bit = uint64_t{1} << (row % 64);
    uint64_t& word = pendingRows_[static_cast<size_t>(row) / 64];
    word = on ? word | bit : word & ~bit;
  }
  // Text put on a row of the transcript: copied into its pending row,
  // which is blanked first when it was written out since.
  void PutPending(int row, int col, std::string_view text) {
    char* line = PendingRow(row);
    if (!IsPending(row)) {
      std::memset(line, ' ', kScreenColumns);
      SetPending(row, true);
    }
    char* to = line + (col - 1);
    if (text.size() == 1)
      *to = text[0];
    else
      std::memcpy(to, text.data(), text.size());
  }
  // A pending row's 80 columns.
  char* PendingRow(int row) {
    return pending_.data() + static_cast<size_t>(row) * kScreenColumns;
  }
  const char* PendingRow(int row) const {
    return pending_.data() + static_cast<size_t>(row) * kScreenColumns;
  }

  // Rows 0..rows, 80 columns each, in one piece, and 32 bytes behind
  // them that the row conversion may read.
  std::vector<char> pending_;
  std::vector<uint64_t> pendingRows_;
};

}  // namespace platform
