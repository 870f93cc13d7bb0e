/*
 * Settles what an export does with files left by an earlier run, by testing the disk and storing
 * the answer in run.replyMode. Overwriting removes both files. Appending first picks extraction,
 * then lets a look at the work message file replace that choice. When neither file is there,
 * replyMode keeps the value it came in with.
 */
#include "processor/run/reply_packet.h"

#include <memory>
#include <string>

#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/shared_file.h"
#include "processor/run/archiver_commands.h"
#include "processor/run/run_state.h"

namespace velt {

namespace {

constexpr uint64_t kHeaderBlock = 128;

uint64_t LengthOf(Core& core, const std::string& name) {
  std::unique_ptr<SharedFile> f =
      SharedFile::Open(core, name, platform::Access::kRead, false);
  return f ? f->Length() : 0;
}

}  // namespace

void DecideReplyMode(Run& run) {
  Core& core = run.core;
  const Settings& s = run.config.settings;
  const std::string reply = ReplyPacketName(s, run.hostId);
  const std::string& work = run.workMessageFile;
  bool append = s.replyProcess == "A";

  // Each existence test runs (and deletes its file when it is empty).
  if (!append) {
    // Both results are stored first, because testing inside the condition would skip the second
    // call whenever the first was true.
    bool workThere = FileExists(core, work);
    bool replyThere = FileExists(core, reply);
    if (workThere || replyThere) {
      ShowAndLog(core, reply + " file exists!  OVERWRITE!", kBrightWhite);
      core.console.PrintLine();
      DeleteFile(core, reply);
      DeleteFile(core, work);
      run.replyMode = 0;
    }
  } else {
    bool replyThere = FileExists(core, reply);
    bool workThere = FileExists(core, work);
    if ((replyThere || workThere) && s.archiveExternal == 0) {
      ShowAndLog(core, reply + " file exists!  APPEND!", kYellow);
      run.replyMode = 2;
    }
    if (FileExists(core, work)) {
      // A file of exactly 128 bytes is a bare header block; from 129 on it counts as holding
      // messages.
      if (LengthOf(core, work) > kHeaderBlock) {
        ShowAndLog(core, work + " file exists!  APPEND without EXTRACT!",
                   kYellow);
        run.replyMode = 1;
      } else {
        DeleteFile(core, work);
      }
    }
  }
  core.console.PrintLine();
}

}  // namespace velt
