// The settings of the host configuration file, with their defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velt {

// Per-conference switches held in ConferenceMaps::confFlags.
inline constexpr int16_t CF_PRIVATE = 1;
inline constexpr int16_t CF_IGNORE_ECHO = 2;
inline constexpr int16_t CF_ANSI = 8;

// Yes/no settings hold 1 (yes), 0 (no) or 3 (value not recognised).
struct Settings {
  std::string netTagChar = "@";
  std::string localSysop;
  std::string hostSysop;
  std::array<std::string, 10> localTags{"MISSING"};
  std::array<std::string, 10> hostTags{};  // entry 0 = hostId, set on reading
  int16_t tagMode = 1;  // 0 short, 1 long, 2 origin, 3 unrecognised
  std::string compressCmd = "PKZIP -M";
  std::string uncompressCmd = "PKUNZIP -O";
  std::string workDir;
  std::string sendPrivate = "N";
  std::string replyProcess = "A";
  int16_t speedMode = 3;  // 3 FAST, 2 SLOW
  int16_t nodeNum = 0;
  std::string netUserFile;
  int16_t archiveExternal = 0;
  int16_t forceTag = 0;
  int16_t noTag = 0;
  int16_t ckPointers = 1;
  int16_t killQwk = 0;
  // DUPCHECK: imported messages whose hash was seen lately are trashed.
  int16_t dupCheck = 0;
  // IMPORTJOURNAL: the journal that lets a killed import go on (on unless
  // IMPORTJOURNAL=N).
  int16_t importJournal = 1;
  int16_t netAdminConf = -1;
  int16_t netNewsConf = -1;
  std::string netAdminId = "NET ADMIN                ";  // 25 wide
  std::string netSubject;
  std::string logName = "VELT.LOG";
  std::string compressLog = "COMPRESS.LOG";
  std::string repDir = ".\\";
  std::string reportFile;  // hostId + ".RPT", set on reading
  std::string superLog;
  std::string callerLogPath;
  int16_t verboseCallerLog = 0;
  int16_t fixZkTags = 0;
  // ZKKEY: the 72-byte key FIXZK decodes with; empty when none is set.
  std::string zkKey;
  int16_t makeSysop = 0;
  int16_t checkRep = 0;
  int16_t sendComments = 0;
  int16_t dailyLog = 1;
  std::string qwkPath;
  std::string tcanTag;
};

}  // namespace velt
