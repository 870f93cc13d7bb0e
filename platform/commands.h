// Running a shell command and waiting for it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// One command in its two texts. `shown` is what the operator sees, in the
// DOS form the program built ("PKZIP -M C:\REP\MYHUB.REP ..."); `shell` is
// what /bin/sh gets: the same words, with every file name the program put
// in as its host path, quoted, so that no name can change what the command
// does.
struct Command {
  std::string shown;
  std::string shell;

  bool operator==(const Command&) const = default;
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // Runs `command.shell` with /bin/sh -c (redirections included), waits for
  // it to end and returns its exit status; -1 when it could not be started.
  // The project's own tool directory is appended to PATH for the command.
  virtual int Run(const Command& command) = 0;

  // A command the operator wrote as it stands (a RUN= value), shown and
  // run as the same text.
  int Run(const std::string& text) { return Run(Command{text, text}); }
};

// Quotes `text` as one word for /bin/sh.
std::string ShellQuote(std::string_view text);

// Builds a command's two texts piece by piece, in order.
class CommandBuilder {
 public:
  // Text that is the same in both: the configured archiver command, blanks,
  // the redirection sign.
  CommandBuilder& Text(std::string_view text);
  // A word the program put in that is not a file of its own (a member name
  // inside an archive): shown as it is, one quoted word for the shell. An
  // empty word gives no shell word.
  CommandBuilder& Word(std::string_view word);
  // A file name the program put in: shown as the DOS name, its host path
  // quoted for the shell. An empty name gives no shell word.
  CommandBuilder& File(std::string_view dosName, std::string_view hostPath);
  // Shell text alone (a redirection the operator never sees).
  CommandBuilder& ShellOnly(std::string_view text);

  const Command& command() const { return command_; }

 private:
  Command command_;
};

}  // namespace platform
