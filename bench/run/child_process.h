// One run of a program as a child process, timed from fork to its end,
// with what wait4 says it used.
#pragma once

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

// Runs `program` with `args` in `dir`, with exactly the environment `env`,
// standard input from /dev/null and standard output and error to the
// files `outPath` and `errPath`.
ChildRun RunChild(const std::string& program,
                  const std::vector<std::string>& args, const std::string& dir,
                  const std::map<std::string, std::string>& env,
                  const std::string& outPath, const std::string& errPath);

}  // namespace velt::bench
