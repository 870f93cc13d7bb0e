// A small board on an in-process host for the tests of the run sequence:
// the fake clock, screen and command runner, keys that answer what the
// screen shows, real files in a temporary directory, and recording export
// and import scans in place of the real ones.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "processor/pointers/testing/small_board.h"
#include "processor/run/scans.h"
#include "processor/testing/test_host.h"

namespace velt::testing {

// Keys pressed when the screen shows something: each rule presses its key
// once, at the first read while the cursor's row holds its text. Keys put
// in `waiting` come first, in order.
class ScreenKeys : public platform::Keyboard {
 public:
  explicit ScreenKeys(const platform::FakeScreen& screen) : screen_(screen) {}
  void When(std::string text, int key) {
    rules_.push_back({std::move(text), key, false});
  }
  int ReadKey() override;
  void Discard() override { ++discards_; }
  int discards() const { return discards_; }
  std::vector<int> waiting;

 private:
  struct Rule {
    std::string text;
    int key;
    bool done;
  };
  const platform::FakeScreen& screen_;
  std::vector<Rule> rules_;
  int discards_ = 0;
};

class RunBench {
 public:
  explicit RunBench(int screenRows = 25);

  // VELTCONF and the bases (SmallBoard: host conference 1 for 0, 7 for
  // 2); MYHUB.CFG with the sysops, CONVERT=0,1 and
  // CONVERT=2,7, WORKDIR=WORK\ and the lines given; the work directory.
  void WriteBoard(const std::vector<BoardConf>& confs = SmallBoard());
  void WriteConfig(const std::vector<std::string>& lines = {});
  // A pointer file with the pointers given (-2 for the rest).
  void WritePointers(const std::vector<std::string>& lastMessages);

  // The whole run of velt for `tail`, with `scans`.
  void Run(const std::string& tail);

  // Every piece of text the screen was given, in order.
  std::string Screen() const { return t.screen.History(); }
  bool Shown(const std::string& text) const {
    return Screen().find(text) != std::string::npos;
  }

  TestHost t;
  ScreenKeys keys;
  platform::Host host;
  // By default the export scan records the conference it was given and
  // finds nothing; the import records the packet and stores nothing.
  Scans scans;
  std::vector<int> scanned;
  std::vector<std::string> imported;
};

// The shell texts of the commands run, in order.
std::vector<std::string> ShellTexts(const RunBench& b);

}  // namespace velt::testing
