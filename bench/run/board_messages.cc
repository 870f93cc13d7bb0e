/*
 * Builds the benchmark's messages from a seeded generator and renders them as the record text
 * expected in a packet, a base or a reply. MakeMessages takes its random fields from one Dice, so
 * the sequence of draws is part of the result: adding, dropping or moving one changes the messages
 * after it. The text functions then differ only in whether a tear line and a tag line go behind
 * the message's lines before TextRecords joins and fills them.
 */
#include "bench/run/board_messages.h"

#include <array>
#include <cstdint>

namespace velt::bench {
namespace {

constexpr size_t kRecord = 128;
constexpr char kLineEnd = '\xE3';

// A small generator of its own (splitmix64), so that the boards do not
// depend on the standard library's distributions.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from lo to hi, both included.
  int Between(int lo, int hi) {
    // Between(20, 72) takes Next() % 53, which is 0 to 52, and so gives 20 to 72. hi must not be
    // below lo: with hi = lo - 1 the divisor would be zero.
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  template <size_t N>
  const char* Pick(const std::array<const char*, N>& from) {
    return from[Next() % N];
  }

 private:
  uint64_t state_;
};

// Words of the text lines. None starts a line with anything the tag-line
// rules look for ("---", " * ", "NET", "PCR", "PC", "-> Meg").
constexpr std::array<const char*, 48> kWords = {
    "the",      "modem",  "board",   "reply",   "message", "about",  "today",
    "weather",  "files",  "door",    "games",   "upload",  "sysop",  "thanks",
    "for",      "your",   "help",    "with",    "config",  "drive",  "speed",
    "baud",     "night",  "event",   "mail",    "night",   "hub",    "from",
    "anyone",   "know",   "where",   "find",    "driver",  "update", "older",
    "version",  "works",  "fine",    "here",    "again",   "later",  "maybe",
    "tomorrow", "friday", "weekend", "meeting", "club",    "list"};

constexpr std::array<const char*, 24> kNames = {
    "JOHN DOE",      "MARY SMITH",   "BOB JONES",     "ALICE WONG",
    "TOM BAKER",     "SUE MILLER",   "DAVE WILSON",   "KAREN DAVIS",
    "PETE MOORE",    "LINDA TAYLOR", "MIKE ANDERSON", "JANE THOMAS",
    "STEVE JACKSON", "NANCY WHITE",  "GARY HARRIS",   "BETTY MARTIN",
    "FRANK GARCIA",  "HELEN CLARK",  "LARRY LEWIS",   "DONNA WALKER",
    "RAY HALL",      "CAROL ALLEN",  "KEN YOUNG",     "RUTH KING"};

constexpr std::array<const char*, 16> kSubjects = {
    "Modem settings",    "Re: Modem settings",  "New files",
    "Re: New files",     "Door games",          "Re: Door games",
    "Weekend meeting",   "Re: Weekend meeting", "Drive trouble",
    "Re: Drive trouble", "Club list",           "Re: Club list",
    "Event times",       "Re: Event times",     "Hello all",
    "Re: Hello all"};

constexpr std::array<const char*, 6> kBoards = {
    "The Night Owl BBS", "Harbour Lights",  "Cedar Point Online",
    "The Dungeon",       "Blue Ridge Data", "Prairie Link"};

std::string Line(Dice& d) {
  int want = d.Between(20, 72);
  std::string line = d.Pick(kWords);
  line[0] = static_cast<char>(line[0] - 'a' + 'A');
  while (static_cast<int>(line.size()) < want) {
    std::string word = d.Pick(kWords);
    // Before this test the line has at most 71 characters, so an eight-letter word could bring it
    // to 80. Stopping at 76 leaves at most 77 with the period.
    if (static_cast<int>(line.size() + 1 + word.size()) > 76) break;
    line += ' ';
    line += word;
  }
  line += '.';
  return line;
}

std::string Two(int n) {
  n %= 100;
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// Takes the lines by value, so the message they come from keeps its own list unchanged.
std::string WithTag(std::vector<std::string> lines, std::string_view tag) {
  lines.push_back("---");
  lines.emplace_back(tag);
  return TextRecords(lines);
}

}  // namespace

std::vector<BoardMessage> MakeMessages(int count, bool hubMessages) {
  std::vector<BoardMessage> all;
  all.reserve(static_cast<size_t>(count));
  Dice d(hubMessages ? 0x48554231 : 0x4C4F4331);
  for (int c = 1; c <= kConferences; ++c) {
    // The remainder goes to the first conferences: 1003 messages over 10 give 101 each to
    // conferences 1 to 3 and 100 to each of the rest.
    int inConf = count / kConferences + (c <= count % kConferences ? 1 : 0);
    for (int i = 0; i < inConf; ++i) {
      BoardMessage m;
      m.conference = c;
      // 500 messages share a day and a month has 28 days, so every month can hold them: the
      // message at index 14000 has day 28 and is dated 02-01-93.
      int day = static_cast<int>(all.size() / 500);
      m.date = Two(1 + day / 28 % 12) + "-" + Two(1 + day % 28) + "-93";
      m.time = Two(d.Between(0, 23)) + ":" + Two(d.Between(0, 59));
      m.to = d.Between(0, 3) == 0 ? "ALL" : d.Pick(kNames);
      m.from = d.Pick(kNames);
      m.subject = d.Pick(kSubjects);
      int lines = d.Between(3, 6);
      for (int l = 0; l < lines; ++l) m.lines.push_back(Line(d));
      // The && skips the draw for local messages, so the generator moves on here only for hub
      // boards.
      m.ownTag = hubMessages && d.Between(0, 3) != 0;
      if (m.ownTag) {
        m.lines.push_back("---");
        m.lines.push_back(std::string(" \xFE RoseMail 2.60: ") +
                          d.Pick(kBoards));
      }
      all.push_back(std::move(m));
    }
  }
  return all;
}

std::string TextRecords(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  // 300 bytes leave 44 in the last record and get 84 blanks. The outer modulo keeps an exact
  // multiple, or an empty text, from gaining a whole blank record.
  text.append((kRecord - text.size() % kRecord) % kRecord, ' ');
  return text;
}

std::string PacketText(const BoardMessage& m) { return TextRecords(m.lines); }

std::string StoredText(const BoardMessage& m) {
  return m.ownTag ? TextRecords(m.lines) : WithTag(m.lines, kHostTagLine);
}

std::string SentText(const BoardMessage& m) {
  return WithTag(m.lines, kLocalTagLine);
}

}  // namespace velt::bench
