/*
 * Builds file names by plain joining. The directory from HostFileDirectory already ends in a
 * separator, so the functions that take one add none.
 */
#include "processor/pointers/host_file_names.h"

namespace velt {

std::string HostFileDirectory(std::string_view cfgFile) {
  size_t slash = cfgFile.find_last_of("\\/");
  if (slash == std::string_view::npos) return ".\\";
  return std::string(cfgFile.substr(0, slash + 1));
}

std::string PointerFileName(std::string_view dir, std::string_view hostId) {
  return std::string(dir) + std::string(hostId) + ".PTR";
}

std::string SideFileName(std::string_view pointerFileName,
                         std::string_view extension) {
  // Drops the four characters of ".PTR": NET\MYHUB.PTR with ".SAV" becomes NET\MYHUB.SAV. A name
  // shorter than four gives an empty stem instead of a wrapped length.
  std::string_view stem = pointerFileName.substr(
      0, pointerFileName.size() >= 4 ? pointerFileName.size() - 4 : 0);
  return std::string(stem) + std::string(extension);
}

std::string BackupFileName(std::string_view pointerFileName) {
  return SideFileName(pointerFileName, ".SAV");
}

std::string ConversionFileName(std::string_view dir) {
  return std::string(dir) + "VELT_PTR.$$$";
}

std::string MsgCountFileName(std::string_view dir) {
  return std::string(dir) + "MSGCOUNT.BIN";
}

}  // namespace velt
