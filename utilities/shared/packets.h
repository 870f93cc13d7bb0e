// Packets as the tools handle them: zip archives unpacked and packed with
// the shipped PKUNZIP and PKZIP (found on the PATH the command runner
// gives, as velt's archiver commands are), and the message file inside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utilities/shared/tool_host.h"

namespace utility {

// True for the bytes of a zip archive (a packet), false for a bare
// message file.
bool IsZipArchive(std::string_view bytes);

// The outcome of one archiver command.
struct ArchiverRun {
  int status = -1;     // its exit status (0: every member came out / in)
  std::string output;  // what it printed
};

// "PKUNZIP -O archive folder/": every member of `archive` into `folder`
// (host paths). The printed output is kept in `log`, a host path outside
// the folder.
ArchiverRun Unpack(ToolHost& host, const std::string& archive,
                   const std::string& folder, const std::string& log);

// "PKZIP -M archive file...": the files (host paths) packed under their
// own names and removed once the archive holds them.
ArchiverRun Pack(ToolHost& host, const std::string& archive,
                 const std::vector<std::string>& files, const std::string& log);

// The host path of `name` in the host folder `folder`, matched without
// regard to case; "" when there is none.
std::string FindInFolder(const std::string& folder, std::string_view name);

// The message file of a packet unpacked into `folder`: MESSAGES.DAT, else
// the .MSG named like the packet (`packetName` without its extension),
// else the only .MSG there is; "" when there is none.
std::string FindMessageFile(const std::string& folder,
                            const std::string& packetName);

// The last component of a DOS or host name ("C:\QWK\MYHUB.REP" gives
// "MYHUB.REP").
std::string BaseName(std::string_view name);

}  // namespace utility
