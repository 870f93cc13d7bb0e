// Names of the per-host files, all in the directory of the host
// configuration file.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The configuration file's directory up to and including its last "\" (or
// "/"); ".\" when it was found under a bare name in the current directory.
std::string HostFileDirectory(std::string_view cfgFile);

std::string PointerFileName(std::string_view dir, std::string_view hostId);
// The pointer file name with its last four characters replaced by
// `extension` (".DUP", ".UNM", ...): the files that sit beside it.
std::string SideFileName(std::string_view pointerFileName,
                         std::string_view extension);
// HOSTID.SAV.
std::string BackupFileName(std::string_view pointerFileName);
std::string ConversionFileName(std::string_view dir);
std::string MsgCountFileName(std::string_view dir);

}  // namespace velt
