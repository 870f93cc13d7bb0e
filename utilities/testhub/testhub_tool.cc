/*
 * Exchanges messages between the boards named on the command line. RunTesthub turns the words into
 * boards, then has one Hub read the reply packets, check the mail names, write the mail packets
 * and last of all remove the replies. Between these steps the messages stay in memory in the
 * boards, while archives are unpacked and put together in the Hub's scratch folder. The order
 * matters: each mail packet draws on the other boards' replies, and a reply may go only once all
 * mail is written. A step that returns false has already printed its reason and ends the run with
 * status 1.
 */
#include "utilities/testhub/testhub_tool.h"

#include <algorithm>

#include "common/fields.h"
#include "platform/cp437.h"
#include "processor/stores/qwk_walk.h"
#include "utilities/shared/packets.h"
#include "utilities/shared/scratch_folder.h"
#include "utilities/shared/tool_args.h"
#include "utilities/shared/tool_files.h"
#include "utilities/testhub/mail_packet.h"

namespace utility {

namespace {

constexpr const char* kTool = "velt-testhub";
constexpr const char* kHelp =
    "Usage: velt-testhub [--hub ID] [--keep] REPLY=MAIL...\n"
    "\n"
    "A QWK hub for tests and the demo only: it passes mail between the\n"
    "boards of a small network. Each REPLY=MAIL names one board: REPLY is\n"
    "the reply packet the board's velt EXPORT wrote (when it is missing,\n"
    "the board sent nothing), MAIL the mail packet to write for the\n"
    "board's next velt IMPORT. Each board's MAIL holds the messages of\n"
    "every other board's REPLY, in the order the boards are named, with\n"
    "their conference numbers, names, subjects and texts as the boards\n"
    "wrote them. Names are DOS names or Linux paths.\n"
    "\n"
    "A mail packet holds MESSAGES.DAT, whose block 1 reads \"Produced by\n"
    "velt-testhub for ID\", NETFLAGS.DAT, so that velt takes the packet\n"
    "for one of a known kind, and CONTROL.DAT naming the hub and the\n"
    "conferences. Packets are unpacked with the shipped PKUNZIP -O and\n"
    "packed with PKZIP -M. No mail packet is written for a board that gets\n"
    "no message, and an existing MAIL is never written over: the hub then\n"
    "stops before it writes anything. Once every mail packet is written,\n"
    "each reply packet that was read whole is removed, as a hub takes it.\n"
    "\n"
    "  --hub ID   the hub's identifier in block 1 and CONTROL.DAT\n"
    "             (default TESTHUB)\n"
    "  --keep     keep the reply packets\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 done, 1 a packet could not be read or written (or a\n"
    "reply packet was damaged: its whole messages are passed on and it is\n"
    "kept), 2 the command line is wrong.\n";

// One REPLY=MAIL pair and what was read for it. `whole` starts true so that a board that sent
// nothing is not counted as damaged; TakeReply therefore needs `sent` as well before it removes a
// file.
struct Board {
  std::string reply, mail;  // as given
  bool sent = false;        // the reply packet was there
  bool whole = true;        // ...and read to its end
  std::vector<velt::QwkMessage> messages;
};

// Holds what the steps of one run share: the host, the hub's identifier and the scratch folder.
// ok() must be true before the other methods are used, since they make their subfolders in that
// folder.
class Hub {
 public:
  Hub(ToolHost& host, std::string hubId) : host_(host), hubId_(hubId) {}

  // False when the run must stop (the reason written to standard error).
  bool ReadReply(Board& b, size_t n) {
    std::string bytes;
    platform::Status st = ReadWholeFile(host_.files, b.reply, &bytes);
    // An empty file is no packet, as velt's existence test has it.
    if (st.code == platform::kFileNotFound ||
        st.code == platform::kPathNotFound || (st.ok() && bytes.empty())) {
      Say(Shown(b.reply) + ": none; the board sent nothing\n");
      return true;
    }
    if (!st.ok()) return Fail(b.reply, FailureText(st));
    // A zip archive is unpacked and `bytes` replaced by the message file inside; a bare message
    // file goes on as it is. The board's index n keeps the scratch names of different boards
    // apart.
    if (IsZipArchive(bytes) && !UnpackReply(b, n, &bytes)) return false;
    b.sent = true;
    velt::QwkWalk walk = velt::WalkQwkMessages(bytes);
    // Messages cut off by the end of the data are left out, so what is passed on is complete even
    // when the packet is not.
    for (velt::QwkMessage& m : walk.messages)
      if (m.whole) b.messages.push_back(std::move(m));
    // Whole means that block 1 was there, the walk ended at the end of the data and no odd bytes
    // were left over. Failing one of these does not stop the run; it keeps the reply and sets the
    // exit status.
    b.whole = walk.block1 && walk.stop == velt::QwkWalkStop::kEnd &&
              walk.tornBytes == 0;
    Say(Shown(b.reply) + ": " + Count(b.messages.size()) + "\n");
    if (!b.whole)
      Err(b.reply +
          ": damaged after its whole messages; it is kept for a look");
    return true;
  }

  bool CheckMailIsNew(const Board& b) {
    if (!KindOfName(host_.files, b.mail)) return true;
    return Fail(b.mail,
                "exists already (the board has not imported it): nothing "
                "written");
  }

  bool WriteMail(const std::vector<Board>& boards, size_t n) {
    const Board& b = boards[n];
    std::vector<velt::QwkMessage> messages;
    // Gathers in board order, skipping the board itself: with three boards, n = 1 gets the
    // messages of board 0, then those of board 2. They are copied, not moved, because the other
    // boards' packets need them too.
    for (size_t j = 0; j < boards.size(); ++j)
      if (j != n)
        messages.insert(messages.end(), boards[j].messages.begin(),
                        boards[j].messages.end());
    if (messages.empty()) {
      Say(Shown(b.mail) + ": no mail for this board, not written\n");
      return true;
    }
    std::string folder, archive;
    if (!Prepare(b.mail, "mail" + std::to_string(n), &folder, &archive))
      return false;
    std::vector<std::string> files;
    // The first pair names its type because the braced pairs after it give the compiler nothing to
    // deduce from. The files must lie on disk under these exact names, as PKZIP stores them by
    // name.
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"MESSAGES.DAT",
                                              MessagesDat(messages, hubId_)},
          {"NETFLAGS.DAT", NetflagsDat(messages)},
          {"CONTROL.DAT", ControlDat(messages, hubId_, host_.clock.Now())}}) {
      files.push_back(folder + "/" + name);
      if (!WriteNewFile(files.back(), bytes))
        return Fail(b.mail, "cannot write " + name + " to pack");
    }
    ArchiverRun run =
        Pack(host_, archive, files, scratch_.path() + "/pack.log");
    // A zero status alone is not enough: the packet must also be visible under the name the user
    // gave, since the reply packets are removed on the strength of this result.
    if (run.status != 0 || !KindOfName(host_.files, b.mail))
      return Fail(b.mail,
                  "PKZIP failed:\n" + common::TrimRightSpace(run.output));
    Say(Shown(b.mail) + ": " + Count(messages.size()) + "\n");
    return true;
  }

  // Removes a reply that was present and read to its end. A failed removal is only reported, as
  // the mail is already written by then, and it does not change the exit status.
  void TakeReply(const Board& b) {
    if (!b.sent || !b.whole) return;
    platform::Status st = host_.files.Remove(b.reply);
    if (!st.ok()) Err(b.reply + ": cannot be removed: " + FailureText(st));
  }

  bool ok() const { return scratch_.ok(); }

 private:
  // A new scratch subfolder for the packet `name` and the packet's host
  // path, for the archivers; false when either cannot be had.
  bool Prepare(const std::string& name, const std::string& subfolder,
               std::string* folder, std::string* archive) {
    *folder = scratch_.Subfolder(subfolder);
    if (folder->empty()) return Fail(name, "no temporary folder to work in");
    platform::Status st = host_.files.HostPath(name, archive);
    return st.ok() || Fail(name, FailureText(st));
  }

  // Replaces *bytes, the archive read so far, with the message file found inside it. Whether that
  // file turns up decides the result; PKUNZIP's exit status only decides whether its output is
  // added to the error text.
  bool UnpackReply(const Board& b, size_t n, std::string* bytes) {
    std::string folder, archive;
    // The "reply" prefix keeps this subfolder apart from the "mail" one that WriteMail makes for
    // the same n; Subfolder refuses a name already in use.
    if (!Prepare(b.reply, "reply" + std::to_string(n), &folder, &archive))
      return false;
    ArchiverRun run =
        Unpack(host_, archive, folder,
               scratch_.path() + "/unpack" + std::to_string(n) + ".log");
    std::string found = FindMessageFile(folder, BaseName(b.reply));
    if (found.empty())
      return Fail(b.reply,
                  "holds no .MSG file" +
                      (run.status != 0 ? "; PKUNZIP said:\n" +
                                             common::TrimRightSpace(run.output)
                                       : std::string()));
    platform::Status st = ReadWholeFile(host_.files, found, bytes);
    if (!st.ok())
      return Fail(b.reply, BaseName(found) + ": " + FailureText(st));
    return true;
  }

  // Writes a file of the scratch folder (a host path), which is new.
  bool WriteNewFile(const std::string& path, const std::string& bytes) {
    std::unique_ptr<platform::File> f;
    if (!host_.files.CreateTruncate(path, &f).ok()) return false;
    return f
        ->WriteAt(0, std::span<const uint8_t>(
                         reinterpret_cast<const uint8_t*>(bytes.data()),
                         bytes.size()))
        .ok();
  }

  // For text that goes to Say, which prints it unchanged. Err takes raw names, because ToolError
  // cleans the whole text itself.
  static std::string Shown(const std::string& name) {
    return platform::HarmlessText(name);
  }
  static std::string Count(size_t n) {
    return std::to_string(n) + (n == 1 ? " message" : " messages");
  }
  void Say(const std::string& text) { host_.streams.Out(text); }
  void Err(const std::string& text) { ToolError(host_, kTool, text); }
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& name, const std::string& why) {
    Err(name + ": " + why);
    return false;
  }

  // A reference, so the host must outlive the Hub.
  ToolHost& host_;
  std::string hubId_;
  // Goes with the Hub, so unpacked and half-packed files are deleted on every return from
  // RunTesthub after the Hub is made.
  ScratchFolder scratch_;
};

}  // namespace

int RunTesthub(ToolHost& host, const std::vector<std::string>& words) {
  ToolArgs args;
  // The 0 asks for one or more operands; their form is checked below.
  if (std::optional<int> end = StartTool(
          host, {kTool, kHelp, {"--keep"}, {"--hub"}, 0, "name the boards"},
          words, &args))
    return *end;
  std::vector<Board> boards;
  for (const std::string& w : args.operands) {
    // Splits at the first '=', so "A.REP=B=C" gives the reply A.REP and the mail "B=C". An empty
    // side is refused.
    size_t eq = w.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == w.size()) {
      args.error = "\"" + w + "\" is not REPLY=MAIL";
      break;
    }
    Board b;
    b.reply = w.substr(0, eq);
    b.mail = w.substr(eq + 1);
    boards.push_back(std::move(b));
  }
  std::string hubId = common::Upper(args.Value("--hub", "TESTHUB"));
  bool printable = std::all_of(hubId.begin(), hubId.end(), [](char c) {
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
    // count as control characters.
    return static_cast<unsigned char>(c) >= ' ';
  });
  // An operand error found earlier is kept and reported instead of this one.
  if (args.error.empty() && (hubId.empty() || hubId.size() > 64 || !printable))
    args.error = "--hub needs an identifier of 1 to 64 printable characters";
  if (!args.error.empty()) return UsageError(host, kTool, args.error);

  Hub hub(host, hubId);
  if (!hub.ok()) {
    ToolError(host, kTool, "no temporary folder to work in");
    return kExitFindings;
  }
  // Every reply is read before the first packet is written, since board 0's mail already needs the
  // messages of the last board.
  for (size_t n = 0; n < boards.size(); ++n)
    if (!hub.ReadReply(boards[n], n)) return kExitFindings;
  // A loop of its own, so that one existing mail packet stops the run while nothing has been
  // written for any board.
  for (const Board& b : boards)
    if (!hub.CheckMailIsNew(b)) return kExitFindings;
  // A failure here leaves the packets of earlier boards in place and returns before any reply is
  // removed.
  for (size_t n = 0; n < boards.size(); ++n)
    if (!hub.WriteMail(boards, n)) return kExitFindings;
  bool damaged = false;
  for (const Board& b : boards) {
    if (!args.Flag("--keep")) hub.TakeReply(b);
    // Counted with --keep too, so a damaged reply gives status 1 even though its whole messages
    // were delivered.
    damaged = damaged || !b.whole;
  }
  return damaged ? kExitFindings : kExitClean;
}

}  // namespace utility
