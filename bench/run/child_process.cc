/*
 * Runs commands from a helper process that the Launcher constructor forks and joins to itself by
 * two pipes. Run writes one framed request, Serve reads it in the helper, Start forks, executes
 * and times the child, and the resulting ChildRun comes back on the second pipe. A reply carries
 * nothing that names its request, so calls to Run must not overlap.
 */
#include "bench/run/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace velt::bench {
namespace {

bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// End of file before n bytes counts as failure, which is how Serve notices that the launcher has
// closed its pipe.
bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// A request is a list of strings: program, directory, output, error, the
// number of arguments, the arguments, then the environment as k=v.
void Put(std::string* msg, const std::string& s) {
  uint32_t n = static_cast<uint32_t>(s.size());
  msg->append(reinterpret_cast<const char*>(&n), sizeof n);
  msg->append(s);
}

bool Get(int fd, std::string* s) {
  uint32_t n = 0;
  if (!ReadAll(fd, &n, sizeof n)) return false;
  s->resize(n);
  return ReadAll(fd, s->data(), n);
}

ChildRun Start(const std::vector<std::string>& request) {
  // request: program, dir, out, err, argc, args..., env...
  ChildRun run;
  if (request.size() < 5) return run;
  const std::string& program = request[0];
  size_t argc = std::strtoul(request[4].c_str(), nullptr, 10);
  // With argc 2 the arguments are request[5] and request[6], and the environment starts at
  // request[7].
  if (request.size() < 5 + argc) return run;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (size_t i = 0; i < argc; ++i)
    argv.push_back(const_cast<char*>(request[5 + i].c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (size_t i = 5 + argc; i < request.size(); ++i)
    envp.push_back(const_cast<char*>(request[i].c_str()));
  envp.push_back(nullptr);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(request[2].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(request[3].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // chdir comes after the opens, so relative output paths are resolved in the helper's
    // directory, but a relative program path in the new one.
    if (in < 0 || out < 0 || err < 0 || chdir(request[1].c_str()) != 0)
      _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  struct rusage ru {};
  int status = 0;
  // wait4 reports the usage for this child, where getrusage(RUSAGE_CHILDREN) would mix in the
  // earlier runs.
  while (wait4(pid, &status, 0, &ru) < 0)
    if (errno != EINTR) return run;
  auto end = std::chrono::steady_clock::now();
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.status = status;
  run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.cpuSeconds =
      static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
      static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  run.peakKb = ru.ru_maxrss;
  return run;
}

[[noreturn]] void Serve(int requests, int replies) {
  fcntl(requests, F_SETFD, FD_CLOEXEC);
  fcntl(replies, F_SETFD, FD_CLOEXEC);
  for (;;) {
    uint32_t count = 0;
    if (!ReadAll(requests, &count, sizeof count)) _exit(0);
    std::vector<std::string> request(count);
    for (std::string& s : request)
      if (!Get(requests, &s)) _exit(0);
    ChildRun run = Start(request);
    // ChildRun crosses the pipe as raw bytes, so it must stay trivially copyable: a std::string
    // member would arrive holding a pointer into the helper's memory.
    if (!WriteAll(replies, &run, sizeof run)) _exit(0);
  }
}

}  // namespace

Launcher::Launcher() {
  int req[2], rep[2];
  if (pipe(req) != 0 || pipe(rep) != 0) std::abort();
  pid_ = fork();
  if (pid_ < 0) std::abort();
  if (pid_ == 0) {
    // The helper must drop its copy of the write end. While it held one, its read would never see
    // end of file and the destructor would wait forever.
    close(req[1]);
    close(rep[0]);
    Serve(req[0], rep[1]);
  }
  close(req[0]);
  // With this copy open, Run would block forever on a reply from a helper that had died.
  close(rep[1]);
  requests_ = req[1];
  replies_ = rep[0];
  fcntl(requests_, F_SETFD, FD_CLOEXEC);
  fcntl(replies_, F_SETFD, FD_CLOEXEC);
}

Launcher::~Launcher() {
  close(requests_);
  close(replies_);
  int status;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

ChildRun Launcher::Run(const ChildCommand& command) {
  std::vector<std::string> request = {command.program, command.dir,
                                      command.outPath, command.errPath,
                                      std::to_string(command.args.size())};
  request.insert(request.end(), command.args.begin(), command.args.end());
  for (const auto& [k, v] : command.env) request.push_back(k + "=" + v);
  std::string msg;
  uint32_t count = static_cast<uint32_t>(request.size());
  msg.append(reinterpret_cast<const char*>(&count), sizeof count);
  for (const std::string& s : request) Put(&msg, s);
  ChildRun run;
  // A short read may have filled part of run, so a failure returns a fresh ChildRun, with ended
  // false.
  if (!WriteAll(requests_, msg.data(), msg.size()) ||
      !ReadAll(replies_, &run, sizeof run))
    return ChildRun{};
  return run;
}

}  // namespace velt::bench
