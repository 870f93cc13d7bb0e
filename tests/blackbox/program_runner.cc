/*
 * Starts a program as a child process, gathers what it writes to standard output and standard
 * error, and reports how it ended, all within a time limit. RunProgram and RunProgramSignalled
 * both go through Run and differ only in the marker and signal they hand it. Run forks; the child
 * redirects its streams and execs, while the parent polls both pipes until they reach end of file
 * and then reaps the child. WithFastClock starts nothing: it returns an environment for the caller
 * to pass on.
 */
#include "tests/blackbox/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace blackbox {

std::string BinDir() {
  const char* d = std::getenv("VELT_BIN_DIR");
  return d ? d : VELT_DEFAULT_BIN_DIR;
}

std::string TestToolsDir() { return VELT_TEST_TOOLS_DIR; }

std::map<std::string, std::string> WithFastClock(
    std::map<std::string, std::string> env) {
  // emplace leaves a key that is already there alone, so a caller's own LD_PRELOAD or ASAN_OPTIONS
  // stays as given.
  env.emplace("LD_PRELOAD", TestToolsDir() + "/libfast_clock.so");
  // A program built with AddressSanitizer wants its runtime first; the
  // preloaded clock comes before it and does nothing it would mind.
  env.emplace("ASAN_OPTIONS", "verify_asan_link_order=0");
  return env;
}

namespace {

// The signal to send, and when.
struct SignalAt {
  std::string marker;  // in standard output; empty: send none
  int signal = 0;
};

ProgramResult Run(const std::string& program,
                  const std::vector<std::string>& args, const std::string& dir,
                  const std::map<std::string, std::string>& env,
                  int timeoutSeconds, SignalAt at) {
  std::string path = program.find('/') == std::string::npos
                         ? BinDir() + "/" + program
                         : program;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  // Built before the fork; the child's envp holds only pointers into these strings, so they must
  // outlive the exec call.
  std::vector<std::string> envStrings = {"PATH=/usr/bin:/bin", "HOME=" + dir};
  for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    close(outPipe[0]);
    close(errPipe[0]);
    // 126 stands for a directory that could not be entered and 127, below, for a failed exec.
    // _exit skips the exit handlers and stream buffers copied from the test process.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent has to drop its write ends, or the pipes would never reach end of file and each run
  // would last until the deadline.
  close(outPipe[1]);
  close(errPipe[1]);
  ProgramResult result;
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  bool killed = false;
  while (open > 0) {
    int left =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - std::chrono::steady_clock::now())
                             .count());
    if (left <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    if (poll(fds, 2, left) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report POLLHUP without POLLIN; the read then returns 0 and the pipe is
      // retired. poll ignores an entry whose fd is -1.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buf, n);
      }
    }
    // The whole output so far is searched, so a marker split over two reads is still found.
    // Clearing it keeps the signal from being sent twice.
    if (!at.marker.empty() && result.out.find(at.marker) != std::string::npos) {
      kill(pid, at.signal);
      at.marker.clear();
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A timeout or death by a signal leaves exitCode at -1.
  if (!killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& dir,
                         const std::map<std::string, std::string>& env,
                         int timeoutSeconds) {
  return Run(program, args, dir, env, timeoutSeconds, {});
}

ProgramResult RunProgramSignalled(const std::string& program,
                                  const std::vector<std::string>& args,
                                  const std::string& dir,
                                  const std::map<std::string, std::string>& env,
                                  const std::string& marker, int signal,
                                  int timeoutSeconds) {
  return Run(program, args, dir, env, timeoutSeconds, {marker, signal});
}

}  // namespace blackbox
