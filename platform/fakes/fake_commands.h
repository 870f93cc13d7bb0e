// A command runner that records what it was asked to run and can act
// (for example place files, as an unpacker would) instead of running it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/commands.h"

namespace platform {

class FakeCommandRunner : public CommandRunner {
 public:
  int Run(const std::string& shellCommand) override {
    commands_.push_back(shellCommand);
    if (action_) return action_(shellCommand);
    return 0;
  }
  const std::vector<std::string>& commands() const { return commands_; }
  void set_action(std::function<int(const std::string&)> a) {
    action_ = std::move(a);
  }

 private:
  std::vector<std::string> commands_;
  std::function<int(const std::string&)> action_;
};

}  // namespace platform
