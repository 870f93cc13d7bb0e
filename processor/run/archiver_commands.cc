/*
 * Puts together the archiver command lines that extract and pack the reply packet and unpack the
 * mail packet. The pieces are chained in the order the archiver reads them, with blanks added by
 * hand, and output goes to the configured log.
 */
#include "processor/run/archiver_commands.h"

#include "processor/routing/settings.h"
#include "processor/session/archiver.h"

namespace velt {

std::string ReplyPacketName(const Settings& s, const std::string& hostId) {
  // No separator is added, so repDir has to end in one.
  return s.repDir + hostId + ".REP";
}

// The two members are names inside the packet, not files on disk, so they go in without a
// directory.
platform::Command ExtractReplyCommand(Core& core, const Settings& s,
                                      const std::string& hostId) {
  return ArchiverCommand(core)
      .Text(s.uncompressCmd + " ")
      .File(ReplyPacketName(s, hostId))
      .Text(" ")
      .Member(hostId + ".MSG")
      .Text(" ")
      .Member("REP.LOG")
      .Text(" ")
      .File(s.workDir)
      .OutputTo(s.compressLog)
      .command();
}

platform::Command PackReplyCommand(Core& core, const Settings& s,
                                   const std::string& hostId,
                                   const std::string& workMessageFile) {
  return ArchiverCommand(core)
      .Text(s.compressCmd + " ")
      .File(ReplyPacketName(s, hostId))
      .Text(" ")
      .File(workMessageFile)
      .Text(" ")
      .File(s.workDir + "REP.LOG")
      .OutputTo(s.compressLog)
      .command();
}

platform::Command UnpackPacketCommand(Core& core, const Settings& s,
                                      const std::string& packet) {
  ArchiverCommand c(core);
  c.Text(s.uncompressCmd + " ").File(packet).Text(" ");
  // The blank after the last member also parts it from the work directory.
  for (const char* member : {"MESSAGES.DAT", "CONTROL.DAT", "NETFLAGS.DAT"})
    c.Member(member).Text(" ");
  return c.File(s.workDir).OutputTo(s.compressLog).command();
}

}  // namespace velt
