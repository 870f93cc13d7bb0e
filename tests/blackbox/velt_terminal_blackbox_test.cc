// velt on a real (pseudo) terminal: the banner comes out as ANSI colour
// sequences with the frame in UTF-8.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal_screen.h"
#include "tests/blackbox/program_runner.h"

namespace {

std::string RunVeltInPty(const std::string& dir, int rows) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = 80;
  int master = -1;
  std::string velt = blackbox::BinDir() + "/velt";
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return "forkpty failed";
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    char* argv[] = {velt.data(), nullptr};
    char term[] = "TERM=xterm";
    char* envp[] = {term, nullptr};
    execve(velt.c_str(), argv, envp);
    _exit(127);
  }
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  return got;
}

TEST(VeltTerminal, BannerInColourWithUtf8Frame) {
  blackbox::TempDir dir;
  std::string table(77, ' ');
  dir.Write("VELTCONF", table + "x\r\n");
  std::string got = RunVeltInPty(dir.path(), 25);
  namespace ansi = platform::ansi;
  // Light grey on red frame, bright white on red title, green usage lines.
  EXPECT_NE(got.find(ansi::Sgr(0x47) + "┌──"), std::string::npos) << got;
  EXPECT_NE(got.find("──┐"), std::string::npos);
  EXPECT_NE(got.find(ansi::Sgr(0x4F) + "VELT.EXE  "), std::string::npos) << got;
  EXPECT_NE(got.find(ansi::Sgr(0x02)), std::string::npos);
  EXPECT_NE(got.find(" VELT IMPORT HOSTID [ONLY CONF#]|[SKIPTO CONF#]"),
            std::string::npos);
  EXPECT_NE(got.find(ansi::kShowCursor), std::string::npos);
}

}  // namespace
