// Environment variables and the standard streams.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Environment {
 public:
  virtual ~Environment() = default;
  // The variable's value, or nullopt when it is not set.
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
};

class Streams {
 public:
  virtual ~Streams() = default;
  // Bytes written as given (code page 437 text is converted to UTF-8 when
  // it goes to a terminal or a transcript; see Cp437ToUtf8).
  virtual void Out(std::string_view text) = 0;
  virtual void Err(std::string_view text) = 0;
};

// Code page 437 bytes as UTF-8 text (control bytes below 0x20 kept as they
// are, so line ends survive).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace platform
