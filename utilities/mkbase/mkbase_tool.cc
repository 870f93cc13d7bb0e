/*
 * Makes the missing message bases of a conference table and appends the messages of text files to
 * them. RunMkbase first reads the table and the files, looks at each distinct base and counts the
 * messages meant for it, while a Builder gathers the problems. If there are any, it prints them
 * all and stops with nothing written. Otherwise the Builder makes the missing bases, and then a
 * Poster appends the messages in the order given. A failure while writing ends the run at once,
 * and what was written before it stays.
 */
#include "utilities/mkbase/mkbase_tool.h"

#include <algorithm>
#include <map>
#include <memory>

#include "common/fields.h"
#include "common/numbers.h"
#include "platform/cp437.h"
#include "platform/grid_screen.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "processor/core/core.h"
#include "processor/core/run_end.h"
#include "processor/stores/index_entry.h"
#include "processor/stores/message_base_header.h"
#include "processor/stores/message_base_writer.h"
#include "processor/text/pack_lines.h"
#include "utilities/mkbase/message_list.h"
#include "utilities/shared/conference_table.h"
#include "utilities/shared/tool_args.h"
#include "utilities/shared/tool_files.h"

namespace utility {

namespace {

constexpr const char* kTool = "velt-mkbase";
constexpr const char* kHelp =
    "Usage: velt-mkbase [--table VELTCONF] [--entries N] [MESSAGES...]\n"
    "\n"
    "Makes the message bases of a board's conference table and posts local\n"
    "messages into them, as the board's users would have written them: for\n"
    "the sample board of the demo and for tests. Run it in the folder velt\n"
    "runs in, with the same DOSDRIVE_x and VELTCONF variables.\n"
    "\n"
    "Every message base the table names that does not exist yet is made\n"
    "empty: its header record (highest, lowest and active numbers 0) and\n"
    "an index BASE.ndx of N entries, room for N - 1 messages. An existing\n"
    "base is never written over; messages are appended to it. Messages\n"
    "are stored by the same writer velt's import stores with, under the\n"
    "base's lock field, as local messages: no origin marker, the echo\n"
    "flag as the conference is (CNAMES line 6) unless the message says.\n"
    "\n"
    "  MESSAGES       files of messages to post, in order; each message:\n"
    "                   Conference: 1\n"
    "                   From: ALICE ANDERSON\n"
    "                   To: ALL\n"
    "                   Subject: Which modem?\n"
    "                   Status: public        (or private)\n"
    "                   Echo: yes             (or no; default: as the\n"
    "                                          conference is)\n"
    "                   Date: 03-14-25        (default: today)\n"
    "                   Time: 09:30           (default: now)\n"
    "                   Text:\n"
    "                   the text, line by line, up to a line \".\" alone\n"
    "                   .\n"
    "                 Lines starting with \";\" between messages are\n"
    "                 comments; a text line starting with \".\" is written\n"
    "                 with one more \".\" in front.\n"
    "  --table NAME   the conference table; by default the one velt finds:\n"
    "                 the file VELTCONF names (a folder when it ends in \\ or\n"
    "                 /), else VELTCONF in the current folder\n"
    "  --entries N    index entries of a new base (default 1024)\n"
    "  --help         show this text\n"
    "\n"
    "Everything is checked before anything is written: a message file with\n"
    "a mistake, a conference the table lacks, a base without its index or\n"
    "without room for its messages, and nothing is made or posted.\n"
    "\n"
    "Exit status: 0 done, 1 something was wrong (nothing written) or a\n"
    "write failed, 2 the command line is wrong or a file cannot be read.\n";

constexpr int64_t kDefaultEntries = 1024;
// An index whose entries MBF still counts exactly, as the writer needs.
constexpr int64_t kMostEntries = int64_t{1} << 20;

// No key is ever pressed: the writer's waits run to their end.
class NoKeys : public platform::Keyboard {
 public:
  int ReadKey() override { return platform::kNoKey; }
  void Discard() override {}
};

// One message base of the table, as found before anything is written.
struct Base {
  std::string name;  // as the table has it (trimmed)
  bool exists = false;
  // Taken from the header record; both stay 0 for a base still to be made.
  double highest = 0, lowest = 0;
  uint64_t entries = 0;  // of the index
  size_t toPost = 0;
};

// Problems are gathered as they are and pass through here only when printed, so names used to open
// files are not altered.
std::string Shown(const std::string& text) {
  return platform::HarmlessText(text);
}

// Only 1 takes the singular, so none reads "0 bases".
std::string Plural(size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Holds the problems of the checking phase and does the making. Look and CheckRoom only read and
// record; Make is for after RunMkbase has found `problems()` empty.
class Builder {
 public:
  explicit Builder(ToolHost& host) : host_(host) {}

  // Finds what `name` is; false (with a problem) when it cannot be used.
  bool Look(Base& b) {
    std::optional<platform::FileKind> base = KindOfName(host_.files, b.name);
    std::optional<platform::FileKind> index =
        KindOfName(host_.files, b.name + ".ndx");
    // Neither file exists: no problem, and `exists` stays false, which later marks the base to be
    // made.
    if (!base && !index) return true;
    // One file without its partner is refused. Making the missing half could mean writing over
    // data or pairing a base with an index that does not fit it.
    if (!base || !index)
      return Problem(b.name +
                     (base ? " has no index " + b.name + ".ndx"
                           : ".ndx is there without its base") +
                     ": left alone");
    b.exists = true;
    std::string header;
    platform::Status st =
        ReadFileStart(host_.files, b.name, velt::kBaseRecordSize, &header);
    if (!st.ok()) return Problem(b.name + ": " + FailureText(st));
    // Must come before decoding: the span below has a fixed size and would otherwise reach past
    // the end of `header`.
    if (header.size() < velt::kBaseRecordSize)
      return Problem(b.name + ": shorter than its header record");
    velt::MessageBaseHeader h = velt::DecodeMessageBaseHeader(
        std::span<const uint8_t, velt::kBaseRecordSize>(
            reinterpret_cast<const uint8_t*>(header.data()),
            velt::kBaseRecordSize));
    b.highest = h.HighestMsg;
    b.lowest = h.LowestMsg;
    std::unique_ptr<platform::File> f;
    uint64_t length = 0;
    st = host_.files.Open(b.name + ".ndx", platform::Access::kRead, false, &f);
    if (st.ok()) st = f->Length(&length);
    if (!st.ok()) return Problem(b.name + ".ndx: " + FailureText(st));
    // Whole entries only; the division drops an incomplete one at the end.
    b.entries = length / velt::kIndexEntrySize;
    return true;
  }

  // Whether the base takes its messages; the writer would lock a full
  // base for good.
  bool CheckRoom(const Base& b, int64_t newEntries) {
    // A full base is no problem when nothing is to be posted to it.
    if (b.toPost == 0) return true;
    double entries = b.exists ? static_cast<double>(b.entries)
                              : static_cast<double>(newEntries);
    // Numbers run from `lowest`, and one entry stays unused. With lowest 1, highest 2 and 1024
    // entries there is room for 1 + 1024 - 2 - 1 = 1022. An empty base with both at 0 has room for
    // 1023, the same as a new one.
    double room = b.exists ? b.lowest + entries - b.highest - 1 : entries - 1;
    if (room >= static_cast<double>(b.toPost)) return true;
    // A negative room is shown as 0. NumberText puts a blank before the number, which Trim takes
    // off.
    return Problem(b.name + ": room for " +
                   common::Trim(common::NumberText(std::max(room, 0.0))) +
                   " more messages, " + std::to_string(b.toPost) + " to post");
  }

  // Call this only for a base that Look found absent, since WriteNew empties a file that is
  // already there.
  bool Make(const Base& b, int64_t entries) {
    velt::MessageBaseHeader h;
    h.Reserved22.fill(' ');
    std::array<uint8_t, velt::kBaseRecordSize> rec{};
    velt::EncodeMessageBaseHeader(h, rec);
    std::vector<uint8_t> index(
        static_cast<size_t>(entries) * velt::kIndexEntrySize, 0);
    // The index first: a base without it is the one velt reports missing.
    if (!WriteNew(b.name + ".ndx", index) || !WriteNew(b.name, rec))
      return false;
    Say(Shown(b.name) + ": made, empty, with an index of " +
        Plural(static_cast<size_t>(entries), "entry", "entries") + "\n");
    return true;
  }

  // Returns false so that a check can record its problem and fail in one statement.
  bool Problem(const std::string& text) {
    problems_.push_back(text);
    return false;
  }
  const std::vector<std::string>& problems() const { return problems_; }
  void Say(const std::string& text) { host_.streams.Out(text); }

 private:
  // Each step runs only if the one before it succeeded, so the text reports the first failure. It
  // goes straight to the error stream, because the list of problems has been dealt with by now.
  bool WriteNew(const std::string& name, std::span<const uint8_t> bytes) {
    std::unique_ptr<platform::File> f;
    platform::Status st = host_.files.CreateTruncate(name, &f);
    if (st.ok()) st = f->WriteAt(0, bytes);
    if (st.ok()) st = f->Sync();
    if (st.ok()) return true;
    ToolError(host_, kTool, name + ": cannot be made: " + FailureText(st));
    return false;
  }

  ToolHost& host_;
  std::vector<std::string> problems_;
};

// Posts the messages through velt's writer; false when one could not be
// stored (what the writer said goes to standard error).
class Poster {
 public:
  // Members are initialised in the order of their declaration, not of this list. `veltHost_` takes
  // `keys_` and `screen_`, `core_` takes `veltHost_` and `writer_` takes `core_`, so the
  // declarations below must keep that order.
  explicit Poster(ToolHost& host)
      : host_(host),
        veltHost_{host.files,    host.clock, keys_,       screen_,
                  host.commands, host.env,   host.streams},
        core_(veltHost_),
        writer_(core_) {}

  // Packs the text into blocks, fills in the writer's record and appends it. `conf` supplies the
  // base's path and the echo flag for a message that does not set its own.
  bool Post(const LocalMessage& m, const conftable::ConferenceEntry& conf) {
    velt::MessageLines lines;
    // Lines are stored from index 1. The index is not checked here; it relies on the message
    // reader refusing texts of more than kSplitLineLimit lines.
    for (const std::string& t : m.text) lines.line[++lines.count] = t;
    // PackLines needs the full number of blocks to write into; the vector is then cut to the
    // number it returns.
    std::vector<std::string> blocks(velt::kMaxTextBlocks);
    blocks.resize(static_cast<size_t>(velt::PackLines(lines, blocks)));
    velt::MessageToStore s;
    s.subject = m.subject;
    s.addressee = m.to;
    s.sender = m.from;
    s.blocks = blocks;
    s.basePath = conf.TrimmedPath();
    // Date and time may be empty here; they are handed on unfilled, and the stored message then
    // carries the current ones.
    s.date = m.date;
    s.time = m.time;
    s.status = m.isPrivate ? "*" : " ";
    // An Echo line in the message wins, "no" included; only a message without one takes the
    // conference's setting.
    s.echoFlag = m.echo.value_or(conf.Echo()) ? "E" : " ";
    s.originMarker = " ";
    // Other nodes may be writing: the base's lock field is taken.
    s.lockMode = velt::kSlowMode;
    // Failure reaches this code in two ways, as a negative number or as a RunEnd thrown by the
    // writer. Both end up below zero and are reported in one place.
    double number = -1;
    try {
      number = writer_.Append(s);
    } catch (const velt::RunEnd&) {
      number = -1;
    }
    if (number < 0) {
      ToolError(host_, kTool,
                s.basePath + ": the message of line " + std::to_string(m.line) +
                    " was not stored:\n" + ScreenText());
      return false;
    }
    // No blank after "message", as NumberText brings its own. Upper affects only this line; the
    // writer was given the names as written.
    host_.streams.Out(Shown(s.basePath) + ": message" +
                      common::NumberText(number) + ", " +
                      Shown(common::Upper(m.from)) + " to " +
                      Shown(common::Upper(m.to)) + ", \"" + Shown(m.subject) +
                      "\" (" + (m.isPrivate ? "private" : "public") +
                      (s.echoFlag == "E" ? ", echo" : ", not echoed") + ")\n");
    return true;
  }

  void Close() { writer_.Close(); }

 private:
  // What the writer showed, as velt would have shown it.
  std::string ScreenText() const {
    // Screen rows count from 1. Blank rows are left out, so the error shows only what was written
    // on the screen.
    std::string text;
    for (int row = 1; row <= screen_.Rows(); ++row) {
      std::string line = common::TrimRight(screen_.RowText(row));
      if (!line.empty()) text += line + "\n";
    }
    return text.empty() ? "(it said nothing; see ERROR.LOG)" : text;
  }

  ToolHost& host_;
  NoKeys keys_;
  platform::GridScreen screen_{25};
  platform::Host veltHost_;
  velt::Core core_;
  velt::MessageBaseWriter writer_;
};

}  // namespace

// Up to the test of `builder.problems()` nothing is written to disk, so any new check belongs
// above it.
int RunMkbase(ToolHost& host, const std::vector<std::string>& words) {
  ToolArgs args;
  // When StartTool returns a value, the run is over and that value is the exit status.
  if (std::optional<int> end = StartTool(
          host, {kTool, kHelp, {}, {"--table", "--entries"}, kAnyOperands, ""},
          words, &args))
    return *end;
  int64_t entries = kDefaultEntries;
  if (!args.Value("--entries").empty()) {
    std::string e = args.Value("--entries");
    // At most 8 digits, so std::stoll cannot overflow. Anything else becomes 0 and fails the range
    // test below, which gives "abc", "0" and "1" the same usage error. The least is 2, as one
    // entry would leave no room for a message.
    bool digits = !e.empty() && e.size() <= 8 &&
                  std::all_of(e.begin(), e.end(),
                              [](char c) { return c >= '0' && c <= '9'; });
    entries = digits ? std::stoll(e) : 0;
    if (entries < 2 || entries > kMostEntries)
      return UsageError(
          host, kTool,
          "--entries takes a number from 2 to " + std::to_string(kMostEntries));
  }

  std::string tableName = TableName(host, args.Value("--table"));
  std::string why;
  std::optional<std::vector<conftable::ConferenceEntry>> table =
      ReadTable(host, tableName, &why);
  if (!table) {
    ToolError(host, kTool, tableName + " " + why);
    return kExitTrouble;
  }

  Builder builder(host);
  std::vector<std::pair<LocalMessage, size_t>> posts;  // message, conference
  // An unreadable file ends the run at once, while mistakes inside files are gathered over all of
  // them.
  for (const std::string& file : args.operands) {
    std::string bytes;
    platform::Status st = ReadWholeFile(host.files, file, &bytes);
    if (!st.ok()) {
      ToolError(host, kTool, file + ": " + FailureText(st));
      return kExitTrouble;
    }
    MessageList list = ReadMessageList(bytes);
    for (const ListProblem& p : list.problems)
      builder.Problem(file + " line " + std::to_string(p.line) + ": " + p.text);
    for (LocalMessage& m : list.messages) {
      // The reader lets through only numbers from 0 to 32767, so the cast cannot meet the -1 of an
      // unset conference.
      size_t n = static_cast<size_t>(m.conference);
      // The range is tested first, so the table is not indexed past its end.
      if (n >= table->size() || (*table)[n].TrimmedPath().empty())
        builder.Problem(file + " line " + std::to_string(m.line) +
                        ": conference " + std::to_string(m.conference) +
                        (n >= table->size() ? " is not in " + tableName
                                            : " has no message base"));
      else
        posts.emplace_back(std::move(m), n);
    }
  }

  // Each base once, in table order, however many conferences share it.
  std::vector<Base> bases;
  std::map<std::string, size_t> baseOf;  // by name
  // SIZE_MAX marks a conference without a base. It is not used as an index below, because messages
  // for such conferences were refused above and are not in `posts`.
  std::vector<size_t> confBase(table->size(), SIZE_MAX);
  for (size_t n = 0; n < table->size(); ++n) {
    std::string name = (*table)[n].TrimmedPath();
    if (name.empty()) continue;
    // The emplace adds only a new name, with the index its Base is about to get. If conferences 1
    // and 2 share a base, as in the table MAIN, ECHO, ECHO, `confBase` becomes 0, 1, 1.
    auto [it, added] = baseOf.emplace(name, bases.size());
    if (added) {
      bases.push_back(Base{name});
      builder.Look(bases.back());
    }
    confBase[n] = it->second;
  }
  // Counts per base, not per conference, since conferences that share a base also share its room.
  // This must be complete before CheckRoom.
  for (const auto& [m, n] : posts) ++bases[confBase[n]].toPost;
  // The results of Look and CheckRoom are ignored on purpose: each has recorded its problem, and
  // going on lets one run report them all.
  for (const Base& b : bases) builder.CheckRoom(b, entries);

  if (!builder.problems().empty()) {
    std::string text;
    for (const std::string& p : builder.problems()) text += Shown(p) + "\n";
    host.streams.Err(text + kTool + ": " +
                     Plural(builder.problems().size(), "problem", "problems") +
                     ": nothing made or posted\n");
    return kExitFindings;
  }

  size_t made = 0;
  for (const Base& b : bases) {
    if (b.exists) continue;
    // Bases made before the failure stay; the next run finds them in place and does not make them
    // again.
    if (!builder.Make(b, entries)) return kExitFindings;
    ++made;
  }
  Poster poster(host);
  // Stops at the first message that cannot be stored, so no later one is posted ahead of it.
  for (const auto& [m, n] : posts)
    if (!poster.Post(m, (*table)[n])) return kExitFindings;
  poster.Close();
  builder.Say(Plural(made, "base", "bases") + " made, " +
              Plural(posts.size(), "message", "messages") + " posted.\n");
  return kExitClean;
}

}  // namespace utility
