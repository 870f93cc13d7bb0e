/*
 * Reads a message base and its index into memory, walks the base, checks it against the index and
 * prints the listing. An unreadable base ends the run before anything is listed, while an
 * unreadable index becomes a finding and the run goes on. The exit status rests on the same list
 * of findings that is printed, so the two agree.
 */
#include "utilities/msgbase/msgbase_tool.h"

#include "platform/cp437.h"
#include "processor/stores/base_check.h"
#include "processor/stores/index_entry.h"
#include "utilities/msgbase/base_listing.h"
#include "utilities/shared/tool_args.h"
#include "utilities/shared/tool_files.h"

namespace utility {

namespace {

constexpr const char* kTool = "velt-msgbase";
constexpr const char* kHelp =
    "Usage: velt-msgbase [--text] [--check] BASE\n"
    "\n"
    "Lists a PCBoard message base and checks it with its index BASE.ndx:\n"
    "the header record (highest, lowest and active numbers, lock field),\n"
    "then each message's number, status, date, names, subject, echo flag\n"
    "and origin marker, then what the check found. It changes no file.\n"
    "\n"
    "  BASE     the message base, as a DOS name (C:\\PCB\\MAIN\\MSGS, found\n"
    "           under DOSDRIVE_C as velt finds it) or a Linux path\n"
    "  --text   show each message's text too\n"
    "  --check  leave the messages out: the header record and the check\n"
    "  --help   show this text\n"
    "\n"
    "The check names every index entry that does not point at its own\n"
    "message's header, highest, lowest and active counts that disagree\n"
    "with the messages, a record count running past the end, active\n"
    "messages no index entry reaches, and a lock field left \"LOCKED\".\n"
    "\n"
    "Exit status: 0 the base is whole, 1 the check found something, 2 the\n"
    "base cannot be read or the command line is wrong.\n";

// The loop takes a step only when a full entry is left, which keeps the decoder inside the buffer.
// A partial entry at the end is not counted, and an empty index gives 0.
size_t EntriesInUse(const std::string& index) {
  size_t used = 0;
  for (size_t at = 0; at + velt::kIndexEntrySize <= index.size();
       at += velt::kIndexEntrySize) {
    velt::IndexEntry e =
        velt::DecodeIndexEntry(std::span<const uint8_t, velt::kIndexEntrySize>(
            reinterpret_cast<const uint8_t*>(index.data()) + at,
            velt::kIndexEntrySize));
    if (e.Present()) ++used;
  }
  return used;
}

}  // namespace

int RunMsgbase(ToolHost& host, const std::vector<std::string>& words) {
  ToolArgs args;
  // A returned status means the run is already over, as after --help or a wrong command line. The
  // code below uses operands[0] unchecked, so it relies on getting past here with one name.
  if (std::optional<int> end = StartTool(
          host,
          {kTool, kHelp, {"--text", "--check"}, {}, 1, "name one message base"},
          words, &args))
    return *end;

  BaseListingRequest r;
  // This form is for display; the reads below use the operand as typed, since a changed name might
  // not open the file.
  r.baseName = platform::HarmlessText(args.operands[0]);
  r.indexName = r.baseName + ".ndx";
  r.messages = !args.Flag("--check");
  r.text = args.Flag("--text");

  std::string base, index;
  platform::Status st = ReadWholeFile(host.files, args.operands[0], &base);
  if (!st.ok()) {
    ToolError(host, kTool, args.operands[0] + ": " + FailureText(st));
    return kExitTrouble;
  }
  std::vector<std::string> findings;
  st = ReadWholeFile(host.files, args.operands[0] + ".ndx", &index);
  if (!st.ok()) {
    r.indexFound = false;
    // Cleared so that the counts and the check work on an empty index, not on whatever a failed
    // read left behind.
    index.clear();
    // Added before the check runs, so the cause stands above any findings that follow from the
    // empty index.
    findings.push_back("the index " + r.indexName + " cannot be read: " +
                       platform::HarmlessText(FailureText(st)));
  }
  r.indexBytes = index.size();
  r.indexInUse = EntriesInUse(index);

  velt::BaseWalk walk = velt::WalkMessageBase(base);
  // A view into index, not a copy: index must stay unchanged until the check is done.
  std::span<const uint8_t> indexBytes(
      reinterpret_cast<const uint8_t*>(index.data()), index.size());
  for (const velt::BaseFinding& f :
       velt::CheckMessageBase(walk, indexBytes).findings)
    findings.push_back(f.text);
  host.streams.Out(ListBase(walk, findings, r));
  return findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace utility
