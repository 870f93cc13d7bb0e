// A command runner that records what it was asked to run, in both texts
// (as shown and as the shell would get it), and can act instead of running
// it (for example place files, as an unpacker would).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/commands.h"

namespace platform {

class FakeCommandRunner : public CommandRunner {
 public:
  using CommandRunner::Run;
  int Run(const Command& command) override {
    records_.push_back(command);
    if (commandAction_) return commandAction_(command);
    if (action_) return action_(command.shell);
    return 0;
  }
  // Every command, in order.
  const std::vector<Command>& records() const { return records_; }
  // Their shell texts and their shown texts, in order.
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const Command& c : records_) out.push_back(c.shell);
    return out;
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const Command& c : records_) out.push_back(c.shown);
    return out;
  }
  // What a command does instead of running: given its shell text, or the
  // whole command; returns the exit status.
  void set_action(std::function<int(const std::string& shell)> a) {
    action_ = std::move(a);
  }
  void set_command_action(std::function<int(const Command&)> a) {
    commandAction_ = std::move(a);
  }

 private:
  std::vector<Command> records_;
  std::function<int(const std::string&)> action_;
  std::function<int(const Command&)> commandAction_;
};

}  // namespace platform
