// A test host with a whole Run on it, for the tests of this room.
#pragma once

#include <memory>

#include "processor/run/run_state.h"
#include "processor/testing/test_host.h"

namespace velt::testing {

class TestRun : public TestHost {
 public:
  explicit TestRun(int screenRows = 25) : TestHost(screenRows) { NewRun(); }

  // A Run on this host, with screenRows set.
  Run& run() { return *run_; }
  // Makes a fresh Run (for example after changing the environment).
  Run& NewRun() {
    run_.reset();
    run_ = std::make_unique<Run>(host());
    run_->core.screenRows = ScreenRows();
    return *run_;
  }

 private:
  std::unique_ptr<Run> run_;
};

}  // namespace velt::testing
