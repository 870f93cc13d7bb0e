// The keyboard read from the terminal without waiting.
//
// When `fd` (standard input) and `displayFd` (standard output) are both
// terminals, `fd` is put in non-canonical mode without echo
// (VMIN 0, VTIME 0; no CR-to-LF translation, so Enter reads as 13; no XON/XOFF,
// so Ctrl-S and Ctrl-Q are keys; Ctrl-C still interrupts), and given back at
// destruction (also at exit() and on a fatal signal). The escape sequences
// that cursor and function keys send are dropped whole; an ESC byte not
// followed at once by "[" or "O" is the ESC key (27). Other bytes are keys as
// they are. Without a terminal on both no key is ever pressed: a run whose
// output goes to a file or pipe (cron, tests) never reads the keyboard, even
// when it was started from a terminal.
//
// Once a stop signal has arrived (stop_signals.h), every read gives ESC,
// terminal or not, whatever keys wait; discarding keys keeps the stop.
#pragma once

#include <termios.h>

#include <deque>
#include <functional>

#include "platform/keyboard.h"

namespace platform {

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(int fd = 0, int displayFd = 1);
  ~TerminalKeyboard() override;

  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  int ReadKey() override;
  void Discard() override;

  bool active() const { return active_; }

  // Called before a key is read from the terminal (the real host drains
  // the screen, so that what asks for the key is shown).
  void BeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

 private:
  void Fill();
  // Drops an escape sequence that starts at the front of pending_.
  void DropSequence();

  int fd_;
  bool active_ = false;
  struct termios saved_ {};
  std::deque<unsigned char> pending_;
  std::function<void()> beforeRead_;
};

}  // namespace platform
