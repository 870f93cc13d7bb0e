// A small bench for the configuration reader's tests: a test host with a
// run that has a conference table of ten conferences, the host MYHUB and
// the defaults in place.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "processor/core/run_end.h"
#include "processor/run/host_config.h"
#include "processor/run/run_state.h"
#include "processor/run/testing/test_run.h"

namespace velt {

class ConfigBench {
 public:
  ConfigBench() { Prepare(); }

  void Prepare(const std::string& cmdWord = "IMPORT") {
    Run& r = host.run();
    r.confCount = 10;
    r.hostId = "MYHUB";
    r.cmdWord = cmdWord;
    r.cfgFile = ".\\MYHUB.CFG";
    SetConfigurationDefaults(r);
  }

  Run& run() { return host.run(); }

  // Applies lines as if read from the file, numbered from 1.
  void Apply(std::initializer_list<std::string> lines) {
    int n = 0;
    for (const std::string& line : lines) ApplyConfigLine(run(), line, ++n);
  }

  // Writes MYHUB.CFG with CR LF line ends.
  void WriteConfig(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    host.WriteFile("MYHUB.CFG", text);
  }

  // ReadHostConfiguration; true when it ended the run.
  bool Load() {
    try {
      ReadHostConfiguration(run());
    } catch (const RunEnd&) {
      return true;
    }
    return false;
  }

  std::string ErrorLog() const { return host.ReadFile("ERROR.LOG"); }
  std::string Screen() const { return host.screen.History(); }

  // The attribute of the first screen cell showing `text`, or -1.
  int AttrOf(const std::string& text) const {
    for (int row = 1; row <= host.screen.Rows(); ++row) {
      size_t col = host.screen.RowText(row).find(text);
      if (col != std::string::npos)
        return host.screen.CellAt(row, static_cast<int>(col) + 1).attr;
    }
    return -1;
  }

  velt::testing::TestRun host;
};

class ConfigTest : public ::testing::Test, public ConfigBench {};

// An error-log line as the fake clock dates it, with an empty activity.
inline std::string LogLine(const std::string& text,
                           const std::string& activity = "") {
  return "<01-26-1993 10:30>  " + text + " " + activity + "\r\n";
}

}  // namespace velt
