// The messages of the boards the whole-run benchmark works on: made from a
// fixed seed, so every run of the benchmark sees the same bytes, and
// grouped by conference as a hub sends them (all of conference 1, then all
// of conference 2, ...).
//
// Their texts are chosen so that what velt makes of them is known without
// running its text steps: plain lines that no tag-line rule touches, and,
// for the hub's messages that carry a tag line of their own, a tear line
// and that tag line with the packet's tag flag "*", which velt keeps as
// they are. A message without one gets a tear line and the configured tag
// line added.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velt::bench {

// Conferences 1 to kConferences are networked, local n with host n;
// conference 0 is the board's main conference, not exchanged.
inline constexpr int kConferences = 10;
inline constexpr std::string_view kHostId = "MYHUB";

// The tag lines the benchmark's configuration names (HOST_TAG= The Hub,
// TAG= My Board), as velt finishes them.
inline constexpr std::string_view kHostTagLine = " \xFE Velt 1.09U: The Hub";
inline constexpr std::string_view kLocalTagLine = " \xFE Velt 1.09U: My Board";

struct BoardMessage {
  int conference = 1;  // local and host conference
  std::string date;    // MM-DD-YY
  std::string time;    // HH:MM
  std::string to;      // upper case, as a QWK packet and a base hold it
  std::string from;
  std::string subject;
  std::vector<std::string> lines;  // 3 to 6 lines of text
  // A hub message that carries its own tear and tag line (QWK tag flag
  // "*"); local messages never do.
  bool ownTag = false;
};

// `count` messages spread evenly over the conferences, in conference
// order. With `hubMessages` three in four carry their own tag line.
std::vector<BoardMessage> MakeMessages(int count, bool hubMessages);

// The lines joined, each ended by 0xE3, blank-filled to whole 128-byte
// records.
std::string TextRecords(const std::vector<std::string>& lines);

// The text as the hub sends it in MESSAGES.DAT.
std::string PacketText(const BoardMessage& m);
// The text as import stores it.
std::string StoredText(const BoardMessage& m);
// The text as export sends it (a local message gets the board's tag line).
std::string SentText(const BoardMessage& m);

}  // namespace velt::bench
