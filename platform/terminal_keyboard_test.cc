#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/stop_signals.h"

namespace platform {
namespace {

TEST(TerminalKeyboard, WithoutATerminalNoKeyIsEverPressed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "a\x1b", 2), 2);
  {
    TerminalKeyboard keyboard(fds[0]);
    EXPECT_FALSE(keyboard.active());
    EXPECT_EQ(keyboard.ReadKey(), kNoKey);
    keyboard.Discard();
    EXPECT_EQ(keyboard.ReadKey(), kNoKey);
  }
  close(fds[0]);
  close(fds[1]);
}

// In a child process of its own: the stop flag stays set for the life of
// the process.
void StopSignalsThenASecondOne() {
  int fds[2];
  if (pipe(fds) != 0) _exit(1);
  TerminalKeyboard keyboard(fds[0]);  // no terminal: never a key of its own
  CatchStopSignals();
  if (StopRequested() || keyboard.ReadKey() != kNoKey) _exit(2);
  raise(SIGTERM);  // only asks for the stop
  if (!StopRequested()) _exit(3);
  keyboard.Discard();
  for (int i = 0; i < 3; ++i)
    if (keyboard.ReadKey() != kEscKey) _exit(4);
  raise(SIGINT);  // another kind adds nothing
  if (keyboard.ReadKey() != kEscKey) _exit(5);
  raise(SIGTERM);  // the same kind again ends the process at once
  _exit(6);
}

TEST(TerminalKeyboard, StopSignalReadsAsEscUntilASecondOneEndsTheProcess) {
  EXPECT_EXIT(StopSignalsThenASecondOne(), ::testing::KilledBySignal(SIGTERM),
              "");
}

// Reads from `master` until `marker` has arrived (or 10 s have passed).
std::string ReadUntil(int master, const std::string& marker) {
  std::string got;
  char buf[256];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.find(marker) == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

TEST(TerminalKeyboard, RawKeysOnAPseudoTerminal) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string keys;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) _exit(1);
    bool activeWithoutDisplay = TerminalKeyboard(0, pipeFds[1]).active();
    {
      TerminalKeyboard keyboard(0);
      std::printf("ready%d%d\n", keyboard.active() ? 1 : 0,
                  activeWithoutDisplay ? 1 : 0);
      std::fflush(stdout);
      // Nothing waits yet: the read returns at once.
      keys += keyboard.ReadKey() == kNoKey ? "none" : "some";
      for (int i = 0; i < 500; ++i) {  // up to 10 s
        int k = keyboard.ReadKey();
        if (k == kNoKey) {
          struct timespec ts {
            0, 20000000
          };
          nanosleep(&ts, nullptr);
          continue;
        }
        keys += "," + std::to_string(k);
        if (k == 'q') break;
      }
    }
    struct termios t;
    tcgetattr(0, &t);
    std::printf("keys=%s restored=%d\n", keys.c_str(),
                (t.c_lflag & ICANON) && (t.c_lflag & ECHO) ? 1 : 0);
    std::fflush(stdout);
    _exit(0);
  }
  std::string hello = ReadUntil(master, "\n");
  // Active on the terminal; not when the display is no terminal.
  EXPECT_NE(hello.find("ready10"), std::string::npos) << hello;
  // Give the child its first empty read, then type: "a", cursor-up (an
  // escape sequence, dropped), Enter, a lone ESC and "q".
  usleep(200000);
  const char typed[] = "a\x1b[A\r";
  ASSERT_EQ(write(master, typed, sizeof typed - 1),
            static_cast<ssize_t>(sizeof typed - 1));
  usleep(200000);
  ASSERT_EQ(write(master, "\x1b", 1), 1);
  usleep(200000);
  ASSERT_EQ(write(master, "q", 1), 1);
  std::string rest = ReadUntil(master, "restored=");
  rest += ReadUntil(master, "\n");
  int status;
  waitpid(pid, &status, 0);
  close(master);
  // No echo: the first thing after "ready" is the child's report.
  EXPECT_EQ(rest.find("keys=none,97,13,27,113 restored=1"), 0u) << rest;
}

}  // namespace
}  // namespace platform
