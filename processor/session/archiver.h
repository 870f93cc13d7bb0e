// Running the configured archivers: the command is shown in the message
// area as the system builds it (its DOS form), run through the shell with
// every file name the system put in as its host path, quoted, and what the
// archiver printed into COMPRESS.LOG is shown after it.
#pragma once

#include <string>
#include <string_view>

#include "platform/commands.h"

namespace velt {

struct Core;

// Builds an archiver command's two texts; file names are mapped to host
// paths through the error trap.
class ArchiverCommand {
 public:
  explicit ArchiverCommand(Core& core) : core_(core) {}

  // The configured command, blanks, the redirection sign: the same in
  // both texts.
  ArchiverCommand& Text(std::string_view text);
  // A member name inside an archive: one quoted word for the shell.
  ArchiverCommand& Member(std::string_view name);
  // A file or directory name the system put in (empty gives nothing).
  ArchiverCommand& File(const std::string& dosName);
  // The redirection of the archiver's output into `logName` (" >" and the
  // name). For the shell, error output goes there too and standard input
  // comes from /dev/null, so that an archiver that asks a question can
  // neither write over the screen nor wait for an answer nobody gives.
  ArchiverCommand& OutputTo(const std::string& logName);

  const platform::Command& command() const { return builder_.command(); }

 private:
  Core& core_;
  platform::CommandBuilder builder_;
};

// At row screenRows - 1, column 2, in yellow on blue: the shown text in 76
// columns, ending the line (the message area scrolls), the window sides
// redrawn; then the command runs and is waited for (its exit status is
// not looked at: the caller judges by the files it must leave), and
// ShowArchiverLog(logName).
void RunArchiver(Core& core, const platform::Command& command,
                 const std::string& logName);

// Each line of the file, in cyan on blue at column 3 of row
// screenRows - 1 in 76 columns, ending the line, the sides redrawn after
// each; then one more empty line. A missing or empty file (deleted by the
// test) shows nothing.
void ShowArchiverLog(Core& core, const std::string& name);

}  // namespace velt
