// Runs of a program as a child process, timed from fork to its end, with
// what wait4 says it used.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace velt::bench {

struct ChildRun {
  bool ended = false;     // ended by itself with exit status 0
  int status = 0;         // as wait4 gave it
  double seconds = 0;     // wall clock, fork to end
  double cpuSeconds = 0;  // user + system
  long peakKb = 0;        // largest resident set (ru_maxrss)
};

// What to run: `program` with `args` in `dir`, with exactly the
// environment `env`, standard input from /dev/null and standard output
// and error to the files `outPath` and `errPath`.
struct ChildCommand {
  std::string program;
  std::vector<std::string> args;
  std::string dir;
  std::map<std::string, std::string> env;
  std::string outPath;
  std::string errPath;
};

// The children are started by a small process of its own, forked when the
// launcher is made: a child's ru_maxrss counts the memory of the process
// it was forked from until its exec, so it must not be forked from the
// benchmark while that holds its boards in memory. Make the launcher
// first thing in main.
class Launcher {
 public:
  Launcher();
  ~Launcher();  // the launching process ends
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  ChildRun Run(const ChildCommand& command);

 private:
  pid_t pid_ = -1;
  int requests_ = -1;  // to the launching process
  int replies_ = -1;   // from it
};

}  // namespace velt::bench
