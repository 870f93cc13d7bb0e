// ERROR.LOG appended to by two real processes at the same time: every line
// of each is there, whole and in its order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "tests/blackbox/program_runner.h"

namespace velt {
namespace {

using blackbox::ProgramResult;
using blackbox::RunProgram;
using blackbox::TempDir;

TEST(ErrorLogProcesses, TwoNodesAppendingAtOnceKeepEveryLineWhole) {
  constexpr int kEach = 2000;
  TempDir dir;
  ProgramResult a, b;
  std::thread ta([&] {
    a = RunProgram(blackbox::TestToolsDir() + "/error_log_driver",
                   {std::to_string(kEach), "ALPHA"}, dir.path(), {}, 120);
  });
  std::thread tb([&] {
    b = RunProgram(blackbox::TestToolsDir() + "/error_log_driver",
                   {std::to_string(kEach), "BRAVO"}, dir.path(), {}, 120);
  });
  ta.join();
  tb.join();
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;

  std::string log = dir.Read("ERROR.LOG");
  std::istringstream in(log);
  std::string line;
  int lines = 0, alpha = 0, bravo = 0;
  while (std::getline(in, line)) {
    ++lines;
    // "<MM-DD-YYYY HH:MM>  ALPHA line 17 " and CR
    ASSERT_EQ(line.size() > 20 ? line.substr(0, 1) + line.substr(17, 3) : "",
              "<>  ")
        << "line " << lines << ": " << line;
    std::string text = line.substr(20);
    int& next = text.rfind("ALPHA", 0) == 0 ? alpha : bravo;
    ASSERT_EQ(text,
              text.substr(0, 5) + " line " + std::to_string(next + 1) + " \r")
        << "line " << lines;
    ++next;
  }
  EXPECT_EQ(lines, 2 * kEach);
  EXPECT_EQ(alpha, kEach);
  EXPECT_EQ(bravo, kEach);
  EXPECT_EQ(log.back(), '\n');
}

}  // namespace
}  // namespace velt
