/*
 * Runs a program with a new pseudo-terminal as its controlling terminal and records what it shows,
 * its exit code and the terminal modes on either side of the run. The child takes the slave end as
 * its three standard streams; the parent reads the master end, sends the optional signal and
 * watches for the end of the child. The parent keeps its own slave descriptor open throughout, so
 * the modes can still be read after the child is gone.
 */
#include "tests/blackbox/terminal_runner.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/blackbox/program_runner.h"

namespace blackbox {

TerminalResult RunOnTerminal(const std::string& program,
                             const std::vector<std::string>& args,
                             const std::string& dir, int rows,
                             const std::string& marker, int signal) {
  TerminalResult r;
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = 80;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return r;
  tcgetattr(slave, &r.before);
  std::string path = BinDir() + "/" + program;
  pid_t pid = fork();
  if (pid == 0) {
    // TIOCSCTTY works only for a session leader without a controlling terminal, so setsid has to
    // come first.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
    close(master);
    close(slave);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<std::string> copies = args;
    std::vector<char*> argv{path.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    char term[] = "TERM=xterm";
    char pathVar[] = "PATH=/usr/bin:/bin";
    char* envp[] = {term, pathVar, nullptr};
    execve(path.c_str(), argv.data(), envp);
    _exit(127);
  }
  // With signal 0 this starts out true, so the marker is never looked for.
  bool signalled = signal == 0;
  bool ended = false;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) r.shown.append(buf, static_cast<size_t>(n));
      if (!signalled && r.shown.find(marker) != std::string::npos) {
        kill(pid, signal);
        signalled = true;
      }
      continue;
    }
    // The end of the child is checked only after 50 ms without output, and one more quiet poll
    // must follow before the loop stops, so output still in the terminal is read first.
    if (ended) break;  // ended, and nothing more to read
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    r.exitCode = WEXITSTATUS(status);
  }
  tcgetattr(slave, &r.after);
  close(master);
  close(slave);
  return r;
}

}  // namespace blackbox
