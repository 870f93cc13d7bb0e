#include "platform/terminal_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "platform/stop_signals.h"
#include "platform/terminal_restore.h"

namespace platform {

TerminalKeyboard::TerminalKeyboard(int fd, int displayFd) : fd_(fd) {
  if (!isatty(fd_) || !isatty(displayFd) || tcgetattr(fd_, &saved_) != 0)
    return;
  struct termios raw = saved_;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) return;
  terminal_restore::SetTermios(fd_, saved_);
  active_ = true;
}

TerminalKeyboard::~TerminalKeyboard() {
  if (!active_) return;
  terminal_restore::ClearTermios();
  tcsetattr(fd_, TCSANOW, &saved_);
}

void TerminalKeyboard::Fill() {
  unsigned char buf[64];
  for (;;) {
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    pending_.insert(pending_.end(), buf, buf + n);
    if (n < static_cast<ssize_t>(sizeof buf)) return;
  }
}

void TerminalKeyboard::DropSequence() {
  // ESC O x (SS3), or ESC [ [? params intermediates final (CSI; the Linux
  // console's function keys add a second "[").
  pending_.pop_front();  // ESC
  unsigned char kind = pending_.front();
  pending_.pop_front();
  if (kind == 'O') {
    if (!pending_.empty()) pending_.pop_front();
    return;
  }
  if (!pending_.empty() && pending_.front() == '[') {
    pending_.pop_front();
    if (!pending_.empty()) pending_.pop_front();
    return;
  }
  while (!pending_.empty()) {
    unsigned char c = pending_.front();
    pending_.pop_front();
    if (c >= 0x40 && c <= 0x7E) return;  // the final byte
    if (c < 0x20 || c > 0x3F) return;    // not a sequence byte: give up
  }
}

int TerminalKeyboard::ReadKey() {
  // A stop asked for by a signal reads as ESC, so that the run ends as ESC
  // ends it, at a safe point.
  if (StopRequested()) return kEscKey;
  if (!active_) return kNoKey;
  if (beforeRead_) beforeRead_();
  Fill();
  while (!pending_.empty()) {
    unsigned char c = pending_.front();
    if (c == kEscKey && pending_.size() >= 2 &&
        (pending_[1] == '[' || pending_[1] == 'O')) {
      DropSequence();
      continue;
    }
    pending_.pop_front();
    return c;
  }
  return kNoKey;
}

void TerminalKeyboard::Discard() {
  if (!active_) return;
  Fill();
  pending_.clear();
  tcflush(fd_, TCIFLUSH);
}

}  // namespace platform
