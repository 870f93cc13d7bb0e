// The import's two trash tests on a message's text, made after the message
// has been numbered: the duplicate test (our own message come back) and
// the tag-line test (TCANTAG). They only decide; showing the mark and
// taking the number back are the import's.
#pragma once

#include <string_view>

#include "processor/routing/conference_maps.h"
#include "processor/routing/header_rules.h"
#include "processor/routing/settings.h"
#include "processor/text/message_lines.h"

namespace velt {

// The conference's own tag line: localTags[confTagIdx[conference]] (tag
// line 0 for a conference or tag number outside the tables).
std::string_view OwnTagLine(const Settings& settings,
                            const ConferenceMaps& maps, int conference);
// The host's tag line for the conference, which import adds:
// hostTags[confTagIdx[conference]], chosen the same way.
std::string_view HostTagLine(const Settings& settings,
                             const ConferenceMaps& maps, int conference);

// Run after the split step. Only for a message whose name MAKESYSOP made
// "SYSOP": true when its last line equals `ownTagLine`, so it is a message
// of this board that came back.
bool IsReturnedDuplicate(const MessageFlags& flags, const MessageLines& lines,
                         std::string_view ownTagLine);

// Run after the tag-line step. True when `tcanTag` is not empty and one of
// the lines from the last upward contains it (case as written); the walk
// stops below line 3 and at a line that is exactly "---", and neither
// lines 1 and 2 nor the "---" line are looked at.
bool HasTrashTag(const MessageLines& lines, std::string_view tcanTag);

// Sets the trash flag for a test above that matched. True when the flag
// was clear until now: only then had the message been numbered (a message
// the name lists trashed never is), so only then is its number, with the
// pointer advance that came with it, to be taken back, and never twice
// for one message.
bool TrashAfterNumbering(MessageFlags& flags);

}  // namespace velt
