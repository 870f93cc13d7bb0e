// Environment variables and standard streams held in memory.
#pragma once

#include <map>
#include <string>

#include "platform/environment.h"

namespace platform {

// A name set to the empty string is still present: Get returns an empty string for it, and nullopt
// only for a name not in the map.
class FakeEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = vars_.find(name);
    if (it == vars_.end()) return std::nullopt;
    return it->second;
  }
  void Set(const std::string& name, const std::string& value) {
    vars_[name] = value;
  }
  void Unset(const std::string& name) { vars_.erase(name); }

 private:
  std::map<std::string, std::string> vars_;
};

// The two streams collect in separate strings, so the order between a text sent to one and a text
// sent to the other is not kept.
class FakeStreams : public Streams {
 public:
  void Out(std::string_view text) override { out_ += text; }
  void Err(std::string_view text) override { err_ += text; }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  std::string out_, err_;
};

}  // namespace platform
