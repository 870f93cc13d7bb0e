/*
 * Builds command lines and runs them through /bin/sh. CommandBuilder appends each piece to two
 * texts at once, one to show and one for the shell, and quotes names only in the latter.
 * RealCommandRunner takes the shell text, spawns the shell with an extended copy of the
 * environment and blocks until it ends.
 */
#include "platform/real_commands.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace platform {

std::string ShellQuote(std::string_view text) {
  auto safe = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || std::strchr("_@%+:,./-", c) != nullptr;
  };
  // Empty text must come out as '', or the shell would see no argument at all.
  bool plain = !text.empty();
  // strchr also finds the terminating NUL of its list, so a NUL in the text is tested for
  // separately.
  for (char c : text)
    if (c == '\0' || !safe(c)) plain = false;
  if (plain) return std::string(text);
  std::string out = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and opens
    // it again: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += "'";
  return out;
}

CommandBuilder& CommandBuilder::Text(std::string_view text) {
  command_.shown += text;
  command_.shell += text;
  return *this;
}

CommandBuilder& CommandBuilder::Word(std::string_view word) {
  command_.shown += word;
  // An empty word adds nothing, where ShellQuote would give an empty argument.
  if (!word.empty()) command_.shell += ShellQuote(word);
  return *this;
}

CommandBuilder& CommandBuilder::File(std::string_view dosName,
                                     std::string_view hostPath) {
  command_.shown += dosName;
  if (!dosName.empty()) command_.shell += ShellQuote(hostPath);
  return *this;
}

CommandBuilder& CommandBuilder::ShellOnly(std::string_view text) {
  command_.shell += text;
  return *this;
}

int RealCommandRunner::Run(const Command& command) {
  const std::string& shellCommand = command.shell;
  // The child's environment: ours, with the tools directory added to PATH.
  std::vector<std::string> env;
  bool havePath = false;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.rfind("PATH=", 0) == 0) {
      havePath = true;
      if (!toolsDirectory_.empty()) {
        // Five characters are a bare PATH=, where a leading colon would put the current directory
        // on the search path.
        if (entry.size() > 5) entry += ":";
        entry += toolsDirectory_;
      }
    }
    env.push_back(std::move(entry));
  }
  if (!havePath) {
    std::string entry = "PATH=/usr/local/bin:/usr/bin:/bin";
    if (!toolsDirectory_.empty()) entry += ":" + toolsDirectory_;
    env.push_back(std::move(entry));
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of env, which must not change or move before the spawn.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string sh = "/bin/sh", dashC = "-c", text = shellCommand;
  char* argv[] = {sh.data(), dashC.data(), text.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, envp.data()) != 0)
    return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string DefaultToolsDirectory() {
  std::error_code ec;
  std::filesystem::path exe =
      std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  std::filesystem::path tools = exe.parent_path() / ".." / "tools";
  std::filesystem::path canonical =
      std::filesystem::weakly_canonical(tools, ec);
  return (ec ? tools.lexically_normal() : canonical).string();
}

}  // namespace platform
