/*
 * Picks a conference's tag line and decides from a message's flags and lines whether it is trash.
 * The tag lines are returned as views into the settings, which must outlive them, and the
 * duplicate test takes such a view to compare with the last line. After either test matches,
 * TrashAfterNumbering marks the message and reports whether it was unmarked before.
 */
#include "processor/routing/text_trash_tests.h"

#include <array>
#include <cstddef>
#include <string>

namespace velt {

namespace {

std::string_view TagLineOf(const std::array<std::string, 10>& tags,
                           const ConferenceMaps& maps, int conference) {
  int tag = 0;
  if (conference >= 0 &&
      static_cast<size_t>(conference) < maps.confTagIdx.size())
    tag = maps.confTagIdx[static_cast<size_t>(conference)];
  if (tag < 0 || static_cast<size_t>(tag) >= tags.size()) tag = 0;
  return tags[static_cast<size_t>(tag)];
}

}  // namespace

std::string_view OwnTagLine(const Settings& settings,
                            const ConferenceMaps& maps, int conference) {
  return TagLineOf(settings.localTags, maps, conference);
}

std::string_view HostTagLine(const Settings& settings,
                             const ConferenceMaps& maps, int conference) {
  return TagLineOf(settings.hostTags, maps, conference);
}

bool IsReturnedDuplicate(const MessageFlags& flags, const MessageLines& lines,
                         std::string_view ownTagLine) {
  // The count is checked because line[0] is not part of the message.
  if (!flags.madeSysop || lines.count < 1) return false;
  return lines.line[static_cast<size_t>(lines.count)] == ownTagLine;
}

bool HasTrashTag(const MessageLines& lines, std::string_view tcanTag) {
  if (tcanTag.empty()) return false;
  for (int i = lines.count; i >= 3; --i) {
    std::string_view line = lines.line[static_cast<size_t>(i)];
    if (line == "---") break;
    if (line.find(tcanTag) != std::string::npos) return true;
  }
  return false;
}

bool TrashAfterNumbering(MessageFlags& flags) {
  // Read before the flag is set, or the answer would be false every time.
  bool numbered = !flags.trash;
  flags.trash = true;
  return numbered;
}

}  // namespace velt
