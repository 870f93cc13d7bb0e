/*
 * Builds shell commands for the two archivers, runs them through the host's command runner and
 * finds the message file among what was unpacked. Unpack and Pack differ only in the command text;
 * both go through RunArchiver, which collects status and output. The searches look at the host
 * folder directly and report a missing folder the same way as a missing file, with an empty
 * string.
 */
#include "utilities/shared/packets.h"

#include <filesystem>

#include "common/fields.h"
#include "utilities/shared/tool_files.h"

namespace utility {

namespace {

// Sends both output streams to the log and reads that back. A log that cannot be read is not
// reported, so callers judge the run by its status and use the output only for messages.
ArchiverRun RunArchiver(ToolHost& host, const std::string& command,
                        const std::string& log) {
  ArchiverRun run;
  run.status =
      host.commands.Run(command + " >" + platform::ShellQuote(log) + " 2>&1");
  ReadWholeFile(host.files, log, &run.output);
  return run;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return common::Upper(a) == common::Upper(b);
}

}  // namespace

// The first signature opens a member's header; the second is the end record, which comes first in
// an archive without members.
bool IsZipArchive(std::string_view bytes) {
  return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
         bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

ArchiverRun Unpack(ToolHost& host, const std::string& archive,
                   const std::string& folder, const std::string& log) {
  return RunArchiver(host,
                     "PKUNZIP -O " + platform::ShellQuote(archive) + " " +
                         platform::ShellQuote(folder + "/"),
                     log);
}

ArchiverRun Pack(ToolHost& host, const std::string& archive,
                 const std::vector<std::string>& files,
                 const std::string& log) {
  std::string command = "PKZIP -M " + platform::ShellQuote(archive);
  for (const std::string& f : files) command += " " + platform::ShellQuote(f);
  return RunArchiver(host, command, log);
}

std::string FindInFolder(const std::string& folder, std::string_view name) {
  std::error_code ec;
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string n = entry.path().filename().string();
    // Directory order is unspecified, so an exact match wins at once while a match in other case
    // is only remembered until the loop ends.
    if (n == name) return entry.path().string();
    if (found.empty() && SameLetters(n, name)) found = entry.path().string();
  }
  return found;
}

std::string FindMessageFile(const std::string& folder,
                            const std::string& packetName) {
  if (std::string f = FindInFolder(folder, "MESSAGES.DAT"); !f.empty())
    return f;
  std::string stem = BaseName(packetName);
  // Without a dot rfind gives npos and the whole name stays; MYHUB.REP gives MYHUB.
  stem = stem.substr(0, stem.rfind('.'));
  if (std::string f = FindInFolder(folder, stem + ".MSG"); !f.empty()) return f;
  std::error_code ec;
  std::vector<std::string> msgs;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (SameLetters(entry.path().extension().string(), ".MSG"))
      msgs.push_back(entry.path().string());
  // With two or more .MSG files the choice would be a guess, so the result is empty.
  return msgs.size() == 1 ? msgs[0] : "";
}

std::string BaseName(std::string_view name) {
  size_t sep = name.find_last_of("\\/:");
  return std::string(sep == std::string_view::npos ? name
                                                   : name.substr(sep + 1));
}

}  // namespace utility
