// An in-memory screen: the cell grid plus a record of what was written,
// so a test can check both the final picture and text that was later
// overwritten in place.
#pragma once

#include <string>
#include <vector>

#include "platform/grid_screen.h"

namespace platform {

class FakeScreen : public GridScreen {
 public:
  explicit FakeScreen(int rows = 25) : GridScreen(rows) {}

  struct Put {
    int row, col;
    std::string text;
    uint8_t attr;
  };
  const std::vector<Put>& puts() const { return puts_; }
  // Every piece of text written, in order, joined with "|".
  std::string History() const;
  int bells() const { return bells_; }
  const std::vector<std::pair<int, int>>& tones() const { return tones_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreen() const { return alternate_; }
  // How often the alternate screen was entered.
  int alternateEntries() const { return alternateEntries_; }

 protected:
  void OnPut(int row, int col, std::string_view text, uint8_t attr) override {
    puts_.push_back({row, col, std::string(text), attr});
  }
  void OnBell() override { ++bells_; }
  void OnTone(int hz, int ms) override { tones_.push_back({hz, ms}); }
  void OnCursorVisible(bool v) override { cursorVisible_ = v; }
  void OnAlternateScreen(bool on) override {
    if (on && !alternate_) ++alternateEntries_;
    alternate_ = on;
  }

 private:
  std::vector<Put> puts_;
  int bells_ = 0;
  std::vector<std::pair<int, int>> tones_;
  bool cursorVisible_ = true;
  bool alternate_ = false;
  int alternateEntries_ = 0;
};

}  // namespace platform
