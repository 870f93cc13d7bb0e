// The three archiver command lines of a run, for host MYHUB, work
// directory C:\WORK\, reply directory C:\REP\, packet directory
// C:\QWK\ (these names end in a separator) and the default commands:
//
//   extract old reply packet
//     PKUNZIP -O C:\REP\MYHUB.REP MYHUB.MSG REP.LOG C:\WORK\ >COMPRESS.LOG
//   pack reply packet
//     PKZIP -M C:\REP\MYHUB.REP C:\WORK\MYHUB.MSG C:\WORK\REP.LOG >COMPRESS.LOG
//   unpack mail packet
//     PKUNZIP -O C:\QWK\MYHUB.QWK MESSAGES.DAT CONTROL.DAT NETFLAGS.DAT
//     C:\WORK\ >COMPRESS.LOG
//
// That is what the screen shows; the shell gets the same words with each
// file and directory name as its host path, quoted, and the member names
// quoted.
#pragma once

#include <string>

#include "platform/commands.h"

namespace velt {

struct Core;
struct Settings;

std::string ReplyPacketName(const Settings& s, const std::string& hostId);

platform::Command ExtractReplyCommand(Core& core, const Settings& s,
                                      const std::string& hostId);
platform::Command PackReplyCommand(Core& core, const Settings& s,
                                   const std::string& hostId,
                                   const std::string& workMessageFile);
// `packet` is empty when a MESSAGES.DAT already lay in the work directory:
// the command then names no packet.
platform::Command UnpackPacketCommand(Core& core, const Settings& s,
                                      const std::string& packet);

}  // namespace velt
